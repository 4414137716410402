// Opening records that hold a tree: an XQF opening tree of 200,000 moves, a PGN game of 5,000
// moves with comments, symbols, verdicts and variations, and a PGN collection of 1,000 games with
// variations. Every input is made at start from seeded random legal moves. Beside each time, the
// peak memory of the process while the benchmark ran (VmHWM, reset before it) and its memory at
// its start (VmRSS), in MB.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "record/game_collection.h"
#include "record/move_notation.h"
#include "record/pgn.h"
#include "record/xqf.h"
#include "rules/game_state.h"
#include "rules/position_checks.h"
#include "tests/record/xqf_writer.h"
#include "tests/support/moves.h"

namespace sorveta {
namespace {

constexpr int kOpeningTreeMoves = 200000;
constexpr int kAnnotatedGameMoves = 5000;
constexpr int kCollectionGames = 1000;

Grid StartBoard() {
  Grid board{};
  PlaceStartPosition(board, Handicap::kNone);
  return board;
}

// A field of /proc/self/status in MB ("VmHWM", "VmRSS"); 0 when it cannot be read.
double StatusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
  return 0;
}

// Starts the peak anew from the memory in use now, so that the inputs made before count only
// as what the process already held; memory freed before is handed back first, or an earlier
// benchmark's would hide this one's.
double ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusMegabytes("VmRSS");
}

void ReportMemory(benchmark::State& state, double before) {
  state.counters["startMB"] = before;
  state.counters["peakMB"] = StatusMegabytes("VmHWM");
}


// A game's tree: a main line, and variations of 2 to 12 moves from points anywhere in it or in
// the variations before them, until the tree holds `moves` moves.
GameTree GameWithVariations(int mainLine, int moves, std::mt19937& rng) {
  const Grid start = StartBoard();
  GameTree tree;
  tree.AddMoves(GameTree::kRoot, testing::RandomLine(start, true, mainLine, rng));
  while (tree.Capacity() - 1 < moves) {
    const std::vector<int> path =
        tree.PathTo(static_cast<int>(rng() % static_cast<unsigned>(tree.Capacity())));
    Grid board = start;
    for (std::size_t k = 1; k < path.size(); ++k) board = After(board, tree.Node(path[k]).rec.move);
    const bool red = path.size() % 2 == 1;
    std::vector<Move> fresh;
    for (const Move& m : testing::LegalMoves(board, red))
      if (TypeOf(board[m.toFile][m.toRank]) != kGeneral && tree.ChildWith(path.back(), m) < 0 &&
          CheckGenerals(After(board, m)) == kPlayOn)
        fresh.push_back(m);
    if (fresh.empty()) continue;
    const Move first = fresh[rng() % fresh.size()];
    std::vector<Move> line{first};
    const int length = 1 + static_cast<int>(rng() % 11);
    for (const Move& m : testing::RandomLine(After(board, first), !red, length, rng))
      line.push_back(m);
    if (tree.Capacity() - 1 + static_cast<int>(line.size()) > moves)
      line.resize(static_cast<std::size_t>(moves - (tree.Capacity() - 1)));
    tree.AddMoves(path.back(), line);
  }
  return tree;
}

// Writes a tree as PGN movetext does, in simplified Chinese book notation: each move's symbol
// and comment after it, its variations after the move they stand in for.
class PgnTreeWriter {
 public:
  PgnTreeWriter(const GameTree& tree, std::mt19937& rng) : tree_(tree), rng_(rng) {}

  std::string Movetext() {
    Line(GameTree::kRoot, StartBoard(), 0);
    return std::move(out_);
  }

 private:
  // The line on from `node`, whose position is `board` after k half-moves.
  void Line(int node, Grid board, int k) {
    bool afterVariation = false;
    while (!tree_.Node(node).children.empty()) {
      const std::vector<int>& children = tree_.Node(node).children;
      MoveText(children[0], board, k, afterVariation);
      for (std::size_t i = 1; i < children.size(); ++i) {
        out_ += " (";
        MoveText(children[i], board, k, true);
        Line(children[i], After(board, tree_.Node(children[i]).rec.move), k + 1);
        out_ += ")";
      }
      afterVariation = children.size() > 1;
      board = After(board, tree_.Node(children[0]).rec.move);
      node = children[0];
      ++k;
    }
  }

  // The move of `node` from `board` after k half-moves, numbered when red makes it or when a
  // black move opens a line or follows a variation; then, for some, a symbol, a comment and a
  // verdict.
  void MoveText(int node, const Grid& board, int k, bool blackNumbered) {
    if (!out_.empty() && out_.back() != '(') out_ += ' ';
    if (k % 2 == 0)
      out_ += std::to_string(k / 2 + 1) + ". ";
    else if (blackNumbered)
      out_ += std::to_string(k / 2 + 1) + "... ";
    out_ += BookMoveText(board, tree_.Node(node).rec.move, BookScript::kSimplified);
    const unsigned draw = rng_() % 12;
    if (draw < 2) out_ += " $" + std::to_string(1 + rng_() % 6);
    if (draw % 3 == 0) out_ += " {控制河口，准备出车。}";
    if (draw % 4 == 1) {
      const unsigned centis = rng_() % 600;
      out_ += " {[%eval " + std::string(centis % 2 ? "-" : "+") + std::to_string(centis / 100) +
              "." + std::to_string(centis % 100 / 10) + std::to_string(centis % 10) + "]}";
    }
  }

  const GameTree& tree_;
  std::mt19937& rng_;
  std::string out_;
};

std::string PgnGame(const GameTree& tree, int number, std::mt19937& rng) {
  std::string text = "[Game \"Chinese Chess\"]\n[Event \"Bench " + std::to_string(number / 100) +
                     "\"]\n[Red \"红方 " + std::to_string(number) + "\"]\n[Black \"黑方 " +
                     std::to_string(number) + "\"]\n[Result \"*\"]\n[Format \"Chinese\"]\n\n";
  text += "{中炮对屏风马}\n";
  text += PgnTreeWriter(tree, rng).Movetext();
  text += " *\n";
  return text;
}

const std::string& OpeningTreeFile() {
  static const std::string file = [] {
    std::mt19937 rng(1);
    GameTree tree = testing::RandomOpeningTree(StartBoard(), kOpeningTreeMoves, 40, rng);
    // An opening book says a few words at a few of its moves.
    for (int id = 1; id < tree.Capacity(); id += 97) tree.Notes(id).after = "红方先手，局面均衡";
    testing::XqfGame header;
    header.board = StartBoard();
    return testing::WriteXqf(header, tree);
  }();
  return file;
}

const std::string& AnnotatedGameText() {
  static const std::string text = [] {
    std::mt19937 rng(2);
    return PgnGame(GameWithVariations(200, kAnnotatedGameMoves, rng), 0, rng);
  }();
  return text;
}

const std::string& CollectionText() {
  static const std::string text = [] {
    std::mt19937 rng(3);
    std::string all;
    for (int i = 0; i < kCollectionGames; ++i) {
      const int mainLine = 40 + static_cast<int>(rng() % 81);
      all += PgnGame(GameWithVariations(mainLine, mainLine + 30, rng), i, rng) + "\n";
    }
    return all;
  }();
  return text;
}

void OpenOpeningTree(benchmark::State& state) {
  const std::string& file = OpeningTreeFile();
  const double before = ResetPeak();
  int moves = 0;
  for (auto _ : state) {
    const PgnReadResult read = ReadXqf(file);
    if (!read.record) {
      state.SkipWithError("the tree did not open");
      return;
    }
    moves = read.record->Tree().Capacity() - 1;
    benchmark::DoNotOptimize(read.record);
  }
  ReportMemory(state, before);
  state.counters["moves"] = moves;
  state.counters["fileMB"] = static_cast<double>(file.size()) / 1e6;
  if (moves != kOpeningTreeMoves) state.SkipWithError("moves of the tree went missing");
}

// The opening tree kept as the game in progress is: written as PGN, with a record line for every
// move, and read back, every move again.
void KeepOpeningTreeAsPgn(benchmark::State& state) {
  const PgnReadResult tree = ReadXqf(OpeningTreeFile());
  if (!tree.record) return state.SkipWithError("the tree did not open");
  const double before = ResetPeak();
  std::size_t bytes = 0;
  int moves = 0;
  for (auto _ : state) {
    const std::string text = WritePgn(*tree.record, {});
    const PgnReadResult read = ReadPgn(text);
    if (!read.record) return state.SkipWithError("the tree written did not read back");
    bytes = text.size();
    moves = read.record->Tree().Capacity() - 1;
  }
  ReportMemory(state, before);
  state.counters["pgnMB"] = static_cast<double>(bytes) / 1e6;
  if (moves != kOpeningTreeMoves) state.SkipWithError("moves of the tree went missing");
}

void OpenAnnotatedGame(benchmark::State& state) {
  const std::string& text = AnnotatedGameText();
  const double before = ResetPeak();
  int moves = 0;
  for (auto _ : state) {
    const PgnReadResult read = ReadPgn(text);
    if (!read.record) {
      state.SkipWithError("the game did not open");
      return;
    }
    moves = read.record->Tree().Capacity() - 1;
    benchmark::DoNotOptimize(read.record);
  }
  ReportMemory(state, before);
  state.counters["moves"] = moves;  // the main line's alone until the reader keeps variations
  state.counters["fileMB"] = static_cast<double>(text.size()) / 1e6;
}

// Listing the collection as the chooser does, then opening every game of it.
void OpenCollection(benchmark::State& state) {
  const std::string& text = CollectionText();
  const double before = ResetPeak();
  std::size_t games = 0;
  for (auto _ : state) {
    const CollectionRead read = ReadCollection(text);
    games = 0;
    if (read.collection)
      for (std::size_t i = 0; i < read.collection->games.size(); ++i)
        games += ReadCollectionGame(*read.collection, i).record.has_value();
    benchmark::DoNotOptimize(games);
  }
  ReportMemory(state, before);
  state.counters["games"] = static_cast<double>(games);
  state.counters["fileMB"] = static_cast<double>(text.size()) / 1e6;
  if (games != kCollectionGames) state.SkipWithError("not every game opened");
}

BENCHMARK(OpenOpeningTree)->Unit(benchmark::kMillisecond);
BENCHMARK(KeepOpeningTreeAsPgn)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAnnotatedGame)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCollection)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorveta

BENCHMARK_MAIN();
