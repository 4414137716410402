#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "record/fen.h"
#include "record/move_notation.h"
#include "record/pgn.h"
#include "record/xqf.h"
#include "rules/position_checks.h"
#include "rules/position_setup.h"
#include "tests/record/fsf_notation.h"
#include "tests/record/notation_fixtures.h"
#include "tests/record/read_error.h"
#include "tests/record/table.h"
#include "tests/record/xqf_writer.h"
#include "tests/support/moves.h"
#include "tests/support/setup_positions.h"

namespace sorveta {
namespace {

std::string FsfPath() {
  for (const char* path : {"/usr/games/fairy-stockfish", "/usr/bin/fairy-stockfish"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

// Fairy-Stockfish over two pipes; it is ended by its process id when the test is done.
class Fsf {
 public:
  explicit Fsf(const std::string& path) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      close(toChild[1]);
      close(fromChild[0]);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }
  ~Fsf() {
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ok() const { return pid_ > 0 && in_ && out_; }

  void Send(const std::string& line) {
    std::fputs((line + "\n").c_str(), in_);
    std::fflush(in_);
  }
  // Lines up to and including the first that starts with `prefix`; that line, or "" at the end.
  std::string WaitFor(const std::string& prefix) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out_)) {
      std::string line(buffer);
      if (line.rfind(prefix, 0) == 0) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        return line;
      }
    }
    return {};
  }
  // The next line, without its end; false when it has stopped.
  bool ReadLine(std::string& line) {
    char buffer[4096];
    if (!std::fgets(buffer, sizeof buffer, out_)) return false;
    line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

// The board and the side to move of a FEN, without the counters.
std::string Placement(const std::string& fen) {
  const std::size_t blank = fen.find(' ');
  return blank == std::string::npos ? fen : fen.substr(0, blank + 2);
}

// Whether any move of the other side could take the general of the side that just moved.
bool LeavesGeneralAttacked(const Grid& board, bool redMoved) {
  const int general = redMoved ? kRedGeneral : kBlackGeneral;
  for (const testing::Move& m : testing::LegalMoves(board, !redMoved))
    if (board[m.toFile][m.toRank] == general) return true;
  return false;
}

// Fairy-Stockfish started and speaking UCI, in its xiangqi variant.
class FairyStockfish : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = FsfPath();
    if (path.empty()) GTEST_SKIP() << "fairy-stockfish is not installed";
    fsf_.emplace(path);
    ASSERT_TRUE(fsf_->ok());
    fsf_->Send("uci");
    ASSERT_EQ(fsf_->WaitFor("uciok"), "uciok");
    fsf_->Send("setoption name UCI_Variant value xiangqi");
  }
  std::optional<Fsf> fsf_;
};

// Seeded games against the computer, its opening and handicaps included, agree with
// Fairy-Stockfish's xiangqi position by position as long as standard xiangqi allows every move;
// the saved file then opens as the same game.
TEST_F(FairyStockfish, BoardsAgreeAndSavedGamesOpenAgain) {
  Fsf& fsf = *fsf_;

  int compared = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    testing::TableSetup setup{GameMode::kComputer, static_cast<Handicap>(seed % 3), seed % 4 == 1};
    if (seed % 5 == 0) setup.mode = GameMode::kTwoPlayers;
    testing::Table table(setup, 9000 + seed);
    table.Play(60);
    const GameRecord& record = table.record();
    const std::string startFen = WriteFen(record.Start().board, record.Start().blackFirst);

    std::string moves;
    for (int k = 0; k <= record.Size(); ++k) {
      if (k > 0) {
        const RecordedMove& m = record.Moves()[k - 1];
        const Grid& board = record.PositionAt(k).board;
        // Standard xiangqi forbids leaving one's general to be taken or facing the other.
        if (CheckGenerals(board) != kPlayOn || LeavesGeneralAttacked(board, IsRed(m.moving))) break;
        moves += " " + testing::FsfMove(m.move);
      }
      fsf.Send("position fen " + startFen + (moves.empty() ? "" : " moves" + moves));
      fsf.Send("d");
      const std::string line = fsf.WaitFor("Fen: ");
      ASSERT_FALSE(line.empty()) << "Fairy-Stockfish stopped";
      const bool blackToMove = (k % 2 == 1) != record.Start().blackFirst;
      EXPECT_EQ(Placement(line.substr(5)),
                Placement(WriteFen(record.PositionAt(k).board, blackToMove)))
          << "seed " << seed << " after " << k << " moves:" << moves;
      ++compared;
    }

    const PgnReadResult read = ReadPgn(WritePgn(record, {}), testing::WindowTexts());
    ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);
    ASSERT_EQ(read.record->Size(), record.Size());
    for (int k = 0; k <= record.Size(); ++k) {
      GamePoint opened = read.record->PointAt(k);
      GamePoint played = record.PointAt(k);
      opened.state.searchDepth = played.state.searchDepth = 0;
      if (table.playerPoints()[k]) {
        EXPECT_EQ(opened, played) << "seed " << seed << " point " << k;
      }
      EXPECT_EQ(opened.state.board, played.state.board);
    }
  }
  // Most positions are compared: the random player seldom leaves its general hanging.
  EXPECT_GT(compared, 20 * 10);
}

// An XQF file's main line, read past its variations from a scrambled file, ends in the position
// Fairy-Stockfish reaches by the same moves from the same start.
TEST_F(FairyStockfish, XqfMainLineEndsWhereFairyStockfishDoes) {
  Fsf& fsf = *fsf_;
  // A random game of moves standard xiangqi allows, from a handicap start.
  RecordStart start;
  start.mode = GameMode::kTwoPlayers;
  PlaceStartPosition(start.board, Handicap::kLeftChariot);
  Grid board = start.board;
  bool red = true;
  std::mt19937 rng(5);
  std::vector<Move> line;
  while (line.size() < 60) {
    std::vector<testing::Move> allowed;
    for (const testing::Move& m : testing::LegalMoves(board, red)) {
      Grid after = board;
      testing::Play(after, m);
      if (CheckGenerals(after) == kPlayOn && !LeavesGeneralAttacked(after, red))
        allowed.push_back(m);
    }
    if (allowed.empty()) break;
    const testing::Move m = allowed[rng() % allowed.size()];
    testing::Play(board, m);
    line.push_back({m.fromFile, m.fromRank, m.toFile, m.toRank});
    red = !red;
  }
  ASSERT_GT(line.size(), 20u);
  std::optional<ReplayError> error;
  const GameRecord game = GameRecord::Replay(start, line, {}, &error);
  ASSERT_FALSE(error.has_value());

  testing::XqfGame xqf;
  xqf.version = 18;
  xqf.board = game.Start().board;
  xqf.whoPlays = game.Start().blackFirst ? 1 : 0;
  xqf.moves = testing::TreeWithVariations(game, rng);
  const PgnReadResult read = ReadXqf(testing::WriteXqf(xqf), testing::WindowTexts());
  ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);
  const GameRecord& opened = *read.record;
  ASSERT_EQ(opened.Size(), static_cast<int>(line.size()));

  std::string moves;
  for (const RecordedMove& m : opened.Moves()) moves += " " + testing::FsfMove(m.move);
  fsf.Send("position fen " + WriteFen(opened.Start().board, opened.Start().blackFirst) + " moves" +
           moves);
  fsf.Send("d");
  const std::string fen = fsf.WaitFor("Fen: ");
  ASSERT_FALSE(fen.empty()) << "Fairy-Stockfish stopped";
  const bool blackToMove = (opened.Size() % 2 == 1) != opened.Start().blackFirst;
  EXPECT_EQ(Placement(fen.substr(5)),
            Placement(WriteFen(opened.PositionAt(opened.Size()).board, blackToMove)))
      << moves;
}

// Whether the "Checkers:" line of Fairy-Stockfish's "d" lists any piece.
bool ListsCheckers(const std::string& line) {
  return line.find_first_not_of(' ', std::string("Checkers:").size()) != std::string::npos;
}

// Set-up positions written as FEN read the same in Fairy-Stockfish, counters included, and it
// agrees on whether the side not to move stands to lose its general: asked with the turn passed
// over, it lists checkers exactly for the positions the set-up check refuses for that.
TEST_F(FairyStockfish, SetUpPositionsAgree) {
  Fsf& fsf = *fsf_;

  struct Position {
    Grid board;
    bool blackToMove;
    bool sideNotToMoveInCheck;
    std::string why;
  };
  std::vector<Position> positions;
  for (const testing::ValidSetup& c : testing::kValidSetups)
    positions.push_back({testing::SetupBoard(c.board), c.blackToMove, false, std::string(c.why)});
  for (const testing::InvalidSetup& c : testing::kInvalidSetups)
    if (c.expected.fault == SetupFault::kSideNotToMoveInCheck)
      positions.push_back({testing::SetupBoard(c.board), c.blackToMove, true, std::string(c.why)});
  // Endgames as composed problems set them, with either side to move.
  const char* const more[] = {
      "k@5,2 a@4,1 P@4,2 P@6,3 K@6,9 A@5,9",
      "k@4,3 e@3,1 c@4,2 r@9,9 H@7,4 R@1,2 K@6,10 A@5,9 P@5,5",
      "k@6,1 h@2,8 p@4,9 p@5,7 K@5,8 E@7,10 C@6,4",
  };
  for (const char* words : more)
    for (bool blackToMove : {false, true}) {
      const Grid board = testing::SetupBoard(words);
      const std::optional<SetupProblem> problem = CheckSetup(board, blackToMove);
      if (problem && problem->fault != SetupFault::kSideNotToMoveInCheck)
        FAIL() << words << ": fault " << static_cast<int>(problem->fault);
      positions.push_back({board, blackToMove, problem.has_value(), words});
    }

  int counter = 0;
  for (const Position& p : positions) {
    if (!p.sideNotToMoveInCheck) {
      ++counter;
      const std::string fen = WriteFen(p.board, p.blackToMove, counter % 7, counter);
      fsf.Send("position fen " + fen);
      fsf.Send("d");
      const std::string line = fsf.WaitFor("Fen: ");
      ASSERT_FALSE(line.empty()) << "Fairy-Stockfish stopped";
      EXPECT_EQ(line.substr(5), fen) << p.why;
      fsf.WaitFor("Checkers:");  // the rest of this answer, so the next is read from its start
    }
    // With the turn passed over, the side that was not to move is to move and in check.
    fsf.Send("position fen " + WriteFen(p.board, !p.blackToMove));
    fsf.Send("d");
    const std::string checkers = fsf.WaitFor("Checkers:");
    ASSERT_FALSE(checkers.empty()) << "Fairy-Stockfish stopped";
    EXPECT_EQ(ListsCheckers(checkers), p.sideNotToMoveInCheck) << p.why << ": " << checkers;
  }
}

// The hand-written game, read in each notation and replayed through the rules, ends on the board
// Fairy-Stockfish reaches after its ICCS moves.
TEST_F(FairyStockfish, NotatedGamesEndWhereItsMovesLead) {
  Fsf& fsf = *fsf_;
  RecordStart start;
  start.mode = GameMode::kTwoPlayers;
  PlaceStartPosition(start.board, Handicap::kNone);
  const std::string startFen = WriteFen(start.board, false);

  std::string moves;
  for (std::string_view token : testing::FixtureGames().front().moves) {
    const std::optional<Move> m = ParseIccs(token);
    ASSERT_TRUE(m.has_value()) << token;
    moves += " " + testing::FsfMove(*m);
  }
  fsf.Send("position fen " + startFen + " moves" + moves);
  fsf.Send("d");
  const std::string line = fsf.WaitFor("Fen: ");
  ASSERT_FALSE(line.empty()) << "Fairy-Stockfish stopped";
  const std::string expected = Placement(line.substr(5));

  for (const testing::NotatedGame& game : testing::FixtureGames()) {
    MoveReader reader;
    std::vector<Move> read;
    Grid board = start.board;
    for (std::string_view token : game.moves) {
      const std::optional<Move> m = reader.Read(board, read.size() % 2 == 0, token);
      ASSERT_TRUE(m.has_value()) << game.notation << ": " << token;
      read.push_back(*m);
      PlayMove(board, *m);
    }
    std::optional<ReplayError> error;
    const GameRecord record = GameRecord::Replay(start, read, {}, &error);
    ASSERT_FALSE(error.has_value()) << game.notation;
    const bool blackToMove = record.Size() % 2 == 1;
    EXPECT_EQ(Placement(WriteFen(record.PositionAt(record.Size()).board, blackToMove)), expected)
        << game.notation;
  }
}

// The moves standard xiangqi allows one side.
std::vector<Move> AllowedMoves(const Grid& board, bool red) {
  std::vector<Move> allowed;
  for (const testing::Move& m : testing::LegalMoves(board, red)) {
    Grid after = board;
    testing::Play(after, m);
    if (CheckGenerals(after) == kPlayOn && !LeavesGeneralAttacked(after, red))
      allowed.push_back({m.fromFile, m.fromRank, m.toFile, m.toRank});
  }
  return allowed;
}

// Random moves standard xiangqi allows from a position, up to `length` of them.
std::vector<Move> RandomLine(Grid board, bool red, std::size_t length, std::mt19937& rng) {
  std::vector<Move> line;
  while (line.size() < length) {
    const std::vector<Move> allowed = AllowedMoves(board, red);
    if (allowed.empty()) break;
    line.push_back(allowed[rng() % allowed.size()]);
    PlayMove(board, line.back());
    red = !red;
  }
  return line;
}

// Trees of variations written as PGN and read back: Fairy-Stockfish finds every move of every
// line from the start to a leaf among its legal moves where it stands, and ends each line on our
// board.
TEST_F(FairyStockfish, EveryMoveOfEveryVariationIsLegalWhereItStands) {
  Fsf& fsf = *fsf_;
  int checked = 0;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    std::mt19937 rng(700 + seed);
    RecordStart start;
    start.mode = GameMode::kTwoPlayers;
    PlaceStartPosition(start.board, static_cast<Handicap>(seed % 3));
    start.blackFirst = seed == 2;
    std::optional<ReplayError> error;
    GameRecord game =
        GameRecord::Replay(start, RandomLine(start.board, !start.blackFirst, 24, rng), {}, &error);
    ASSERT_FALSE(error.has_value());
    // Variations from random nodes of the tree, some inside others.
    for (int v = 0; v < 8; ++v) {
      const int from = static_cast<int>(rng() % game.Tree().Capacity());
      const bool red = RedMovesAt(start, game.Tree().Depth(from));
      game.AddLine(from, RandomLine(game.BoardAt(from), red, 2 + rng() % 6, rng));
    }
    ASSERT_GT(game.Tree().VariationMoves(), 8);
    for (PgnMoveStyle style : {PgnMoveStyle::kIccs, PgnMoveStyle::kChinese}) {
      const std::string text = WritePgn(game, {}, style);
      const PgnReadResult read = ReadPgn(text, testing::WindowTexts());
      ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error) << text;
      EXPECT_TRUE(read.dropped.empty()) << text;
      const GameTree& tree = read.record->Tree();
      ASSERT_EQ(tree.VariationMoves(), game.Tree().VariationMoves()) << text;
      const std::string startFen = WriteFen(start.board, start.blackFirst);
      for (int leaf = 1; leaf < tree.Capacity(); ++leaf) {
        if (!tree.Node(leaf).children.empty()) continue;
        std::string moves;
        for (int node : tree.PathTo(leaf)) {
          if (node == GameTree::kRoot) continue;
          const std::string move = testing::FsfMove(tree.Node(node).rec.move);
          fsf.Send("position fen " + startFen + (moves.empty() ? "" : " moves" + moves));
          fsf.Send("go perft 1");
          bool listed = false;
          std::string line;
          while (true) {
            ASSERT_TRUE(fsf.ReadLine(line)) << "Fairy-Stockfish stopped";
            if (line.rfind("Nodes searched", 0) == 0) break;
            listed = listed || line.rfind(move + ": ", 0) == 0;
          }
          EXPECT_TRUE(listed) << move << " after" << moves;
          moves += " " + move;
          ++checked;
        }
        fsf.Send("position fen " + startFen + " moves" + moves);
        fsf.Send("d");
        const std::string fen = fsf.WaitFor("Fen: ");
        ASSERT_FALSE(fen.empty()) << "Fairy-Stockfish stopped";
        const int depth = tree.Depth(leaf);
        EXPECT_EQ(Placement(fen.substr(5)),
                  Placement(WriteFen(read.record->BoardAt(leaf), !RedMovesAt(start, depth))))
            << moves;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace sorveta
