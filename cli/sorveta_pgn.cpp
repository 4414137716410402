// sorveta-pgn: reads game files of any format the game opens and says of each game whether it
// reads, how long it is, where it ends and how many moves its variations hold; or writes the
// games again as PGN in one notation, with their tags, comments, symbols and variations.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/texts.h"
#include "record/fen.h"
#include "record/game_collection.h"
#include "record/iccs.h"
#include "record/pgn.h"
#include "rules/official_rules.h"

namespace sorveta {
namespace {

constexpr char kUsage[] =
    "usage: sorveta-pgn [--encoding utf-8|gb18030|big5|shift_jis] [--mainline]\n"
    "                   [--rules asian] FILE...\n"
    "       sorveta-pgn [--encoding ...] [--mainline] --to iccs|wxf|chinese FILE...\n"
    "Lists each game of each file (FILE#N, ok, half-moves of the main line, final FEN,\n"
    "half-moves in variations; or FILE#N, error, why; #0 when the file as a whole cannot be\n"
    "read), or writes the games as UTF-8 PGN in the notation named, with their tags, comments,\n"
    "symbols and variations. --mainline leaves the variations out. --rules asian adds to each\n"
    "game's line its main line judged by the Asian rules: the result (1-0, 0-1, 1/2-1/2 or *),\n"
    "the reason and the half-move where they end it, and when the game went on past it, the\n"
    "half-move and move it went on with. Exit status: 0 every game read, 1 some did not,\n"
    "2 a usage error.\n";

struct Options {
  std::optional<PgnMoveStyle> to;
  std::optional<TextEncoding> encoding;
  bool mainLine = false;
  bool asianRules = false;
  std::vector<std::string> files;
};

std::optional<TextEncoding> EncodingNamed(std::string_view name) {
  for (TextEncoding e : {TextEncoding::kUtf8, TextEncoding::kGb18030, TextEncoding::kBig5,
                         TextEncoding::kShiftJis}) {
    std::string a(EncodingName(e));
    std::string b(name);
    for (std::string* s : {&a, &b})
      for (char& c : *s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (a == b) return e;
  }
  return std::nullopt;
}

std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  bool onlyFiles = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
      options.files.emplace_back(arg);
    } else if (arg == "--") {
      onlyFiles = true;
    } else if (arg == "--mainline") {
      options.mainLine = true;
    } else if (arg == "--rules" && i + 1 < argc) {
      if (std::string_view(argv[++i]) != "asian") return std::nullopt;
      options.asianRules = true;
    } else if ((arg == "--to" || arg == "--encoding") && i + 1 < argc) {
      const std::string_view value = argv[++i];
      if (arg == "--to") {
        if (value == "iccs") options.to = PgnMoveStyle::kIccs;
        else if (value == "wxf") options.to = PgnMoveStyle::kWxf;
        else if (value == "chinese") options.to = PgnMoveStyle::kChinese;
        else return std::nullopt;
      } else {
        options.encoding = EncodingNamed(value);
        if (!options.encoding) return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  if (options.files.empty() || (options.asianRules && options.to)) return std::nullopt;
  return options;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxCollectionBytes) break;  // the reader refuses it as too large
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The game's final position; the clock counts the half-moves since the last capture.
std::string FinalFen(const GameRecord& game) {
  const int size = game.Size();
  int clock = 0;
  for (int k = size; k > 0 && game.Moves()[k - 1].captured == 0; --k) ++clock;
  const bool blackFirst = game.Start().blackFirst;
  return WriteFen(game.PositionAt(size).board, !RedMovesAt(game.Start(), size), clock,
                  1 + (size + (blackFirst ? 1 : 0)) / 2);
}

std::string ResultText(GameResult result) {
  switch (result) {
    case GameResult::kRedWins:
      return "1-0";
    case GameResult::kBlackWins:
      return "0-1";
    case GameResult::kDraw:
      return "1/2-1/2";
    case GameResult::kOngoing:
      break;
  }
  return "*";
}

// The main line by the Asian rules: "<TAB>result<TAB>reason<TAB>half-move", the first half-move
// at which they end the game, and "<TAB>N手目 MOVE" for the half-move the game went on with past
// it; a move they do not allow is named by its half-move. A game they do not end: "*", "-", "-".
std::string AsianVerdict(const GameRecord& game) {
  const RecordStart& start = game.Start();
  Grid board = start.board;
  std::vector<Move> moves;
  const int size = game.Size();
  std::string verdict = "\t*\t-\t-";
  int endedAt = -1;
  for (int k = 0; k <= size && endedAt < 0; ++k) {
    if (k > 0) {
      const Move m = game.Moves()[k - 1].move;
      if (!IsLegalUnderRules(board, m, RedMovesAt(start, k - 1)))
        return "\t*\t" + std::string(cli::kNotAllowed) + "\t" + std::to_string(k);
      PlayMove(board, m);
      moves.push_back(m);
    }
    const GameEnd end = JudgeGame(start.board, start.blackFirst, moves).end;
    if (end.Over()) {
      verdict = "\t" + ResultText(end.result) + "\t" + cli::ReasonText(end.reason) + "\t" +
                std::to_string(k);
      endedAt = k;
    }
  }
  if (endedAt >= 0 && endedAt < size)
    verdict += "\t" + std::to_string(endedAt + 1) + cli::kWentOn +
               IccsText(game.Moves()[endedAt].move);
  return verdict;
}

// The tags of a game whose record does not keep its own (a reader gave them apart), for writing
// it again; a record with tags is written with those.
PgnTags TagsOf(const std::map<std::string, std::string>& read) {
  PgnTags tags;
  auto take = [&](const char* name, std::string& into) {
    if (const auto it = read.find(name); it != read.end()) into = it->second;
  };
  take("Event", tags.event);
  take("Site", tags.site);
  take("Date", tags.date);
  take("White", tags.red);
  take("Red", tags.red);
  take("Black", tags.black);
  // What the writer writes itself is not repeated.
  for (const auto& [name, value] : read)
    if (name != "Event" && name != "Site" && name != "Date" && name != "White" && name != "Red" &&
        name != "Black" && name != "Game" && name != "Variant" && name != "Round" &&
        name != "Result" && name != "Mode" && name != "SetUp" && name != "FEN" &&
        name != "Format")
      tags.more.emplace_back(name, value);
  return tags;
}

// The game without its variations: its main line with everything said of it, its tags and
// its result.
GameRecord MainLineOf(const GameRecord& game) {
  GameTree tree = game.Tree();
  for (int node = GameTree::kRoot; !tree.Node(node).children.empty();) {
    const std::vector<int> children = tree.Node(node).children;
    for (std::size_t i = children.size(); i-- > 1;) tree.Cut(children[i]);
    node = children.front();
  }
  GameRecord line = GameRecord::FromTree(game.Start(), tree, {}, nullptr, nullptr);
  line.SetTags(game.Tags());
  if (line.Result() == GameResult::kOngoing) line.SetResult(game.Result());
  return line;
}

int Run(const Options& options) {
  bool allRead = true;
  for (const std::string& path : options.files) {
    auto error = [&](int number, const std::string& why) {
      allRead = false;
      if (options.to)
        std::cerr << path << '#' << number << ": " << why << '\n';
      else
        std::cout << path << '#' << number << "\terror\t" << why << '\n';
    };
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
      error(0, cli::kCannotOpen);
      continue;
    }
    CollectionRead read = ReadCollection(*bytes, options.encoding);
    // With no one to ask, the likeliest of equally good readings is taken.
    if (!read.choices.empty()) read = ReadCollection(*bytes, read.choices.front());
    if (!read.collection) {
      error(0, cli::ErrorText(read.error.value_or(PgnError{})));
      continue;
    }
    const Collection& collection = *read.collection;
    for (std::size_t i = 0; i < collection.games.size(); ++i) {
      const int number = collection.games[i].number;
      PgnReadResult game = ReadCollectionGame(collection, i);
      if (!game.record) {
        error(number, cli::ErrorText(game.error.value_or(PgnError{})));
        continue;
      }
      if (options.mainLine) game.record = MainLineOf(*game.record);
      const GameRecord& record = *game.record;
      if (options.to) {
        const PgnTags tags = record.Tags().empty() ? TagsOf(game.tags) : PgnTags{};
        std::cout << WritePgn(record, tags, *options.to) << '\n';
      } else {
        std::cout << path << '#' << number << "\tok\t" << record.Size() << '\t'
                  << FinalFen(record) << '\t' << record.Tree().VariationMoves()
                  << (options.asianRules ? AsianVerdict(record) : "") << '\n';
      }
    }
  }
  // A game written to a full disk or a closed pipe is a game lost: said, and failed.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << cli::kCannotWrite << std::strerror(errno) << "）\n";
    return 1;
  }
  return allRead ? 0 : 1;
}

}  // namespace
}  // namespace sorveta

int main(int argc, char** argv) {
  const std::optional<sorveta::Options> options = sorveta::ParseArguments(argc, argv);
  if (!options) {
    std::fputs(sorveta::kUsage, stderr);
    return 2;
  }
  return sorveta::Run(*options);
}
