#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "record/clock_text.h"
#include "record/fen.h"
#include "record/game_analysis.h"
#include "record/move_notation.h"
#include "record/pgn.h"
#include "rules/move.h"

namespace sorveta {
namespace {

// A tag value as PGN writes it: one line, quotes and backslashes escaped.
std::string TagValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  }
  return out;
}

std::string TrimmedLine(std::string line) {
  static constexpr std::string_view kFullWidthBlank = "\u3000";
  while (true) {
    if (!line.empty() && line.back() == ' ') {
      line.pop_back();
    } else if (line.ends_with(kFullWidthBlank)) {
      line.resize(line.size() - kFullWidthBlank.size());
    } else {
      return line;
    }
  }
}

// The record's lines as PGN writes them, the main line first.
class Writer {
 public:
  Writer(const GameRecord& record, PgnMoveStyle style, std::string& out)
      : tree_(record.Tree()), style_(style), out_(out), blackFirst_(record.Start().blackFirst) {}

  void Write(const Grid& start) {
    const MoveNotes& notes = tree_.Node(GameTree::kRoot).notes;
    std::string head = Braced(notes.after);
    if (notes.eval) head += (head.empty() ? "" : " ") + EvalComment(*notes.eval);
    // What is said of the start stands on a line of its own.
    if (!head.empty()) out_ += head + "\n";
    const std::vector<int> first = Children(GameTree::kRoot);
    if (first.empty()) return;
    WriteLine(first.front(), 0, start, true);
    out_ += '\n';
  }

 private:
  const std::vector<int>& Children(int id) const { return tree_.Node(id).children; }

  static std::string Braced(std::string_view comment) {
    std::string text(comment);
    std::erase(text, '}');
    return text.empty() ? text : "{" + text + "}";
  }
  static std::string ClockComment(const MoveNotes& notes) {
    std::string text;
    if (notes.clock) text = "[%clk " + ClockText(*notes.clock) + "]";
    if (notes.spent) text += (text.empty() ? "[%emt " : " [%emt ") + ClockText(*notes.spent) + "]";
    return "{" + text + "}";
  }
  static std::string EvalComment(const PositionEval& eval) {
    return "{[%eval " + EvalText(eval) + "]}";
  }

  // The line from `id` on along the first children, with the alternatives to each of its moves
  // after it; `halfMoves` before `id`, from `board`. The main line puts each of red's moves on
  // a new line; a variation's comment before its first move is its caller's.
  void WriteLine(int id, int halfMoves, Grid board, bool main) {
    bool number = true;  // black's next move needs its number
    for (bool first = true; id >= 0; first = false, ++halfMoves) {
      const TreeNode& node = tree_.Node(id);
      const int ply = halfMoves + (blackFirst_ ? 1 : 0);
      const bool red = ply % 2 == 0;
      if (!first) out_ += (main && red) ? '\n' : ' ';
      const std::string before = (first && !main) ? std::string() : Braced(node.notes.before);
      if (red || number || !before.empty())
        out_ += std::to_string(ply / 2 + 1) + (red ? ". " : "... ");
      if (!before.empty()) out_ += before + " ";
      if (style_ == PgnMoveStyle::kChinese) {
        out_ += BookMoveText(board, node.rec.move, BookScript::kSimplified);
      } else if (style_ == PgnMoveStyle::kWxf) {
        out_ += WxfMoveText(board, node.rec.move);
      } else {
        out_ += IccsText(node.rec.move);
      }
      for (std::uint8_t nag : node.notes.nags) out_ += " $" + std::to_string(nag);
      if (style_ == PgnMoveStyle::kIccs) {
        // The line as the record shows it, without the blanks that pad it in its row.
        std::string line = TrimmedLine(node.rec.line);
        std::erase(line, '}');
        out_ += " {" + line + "}";
      }
      number = false;
      if (const std::string after = Braced(node.notes.after); !after.empty()) {
        out_ += " " + after;
        number = true;
      }
      // The mover's clock and the verdict on the position the move made, each in a comment of
      // its own after the move's.
      if (node.notes.clock || node.notes.spent) out_ += " " + ClockComment(node.notes);
      if (node.notes.eval) out_ += " " + EvalComment(*node.notes.eval);
      const std::vector<int> siblings = Children(node.parent);
      if (!siblings.empty() && siblings.front() == id) {
        for (std::size_t i = 1; i < siblings.size(); ++i) {
          out_ += " (";
          if (const std::string said = Braced(tree_.Node(siblings[i]).notes.before); !said.empty())
            out_ += said + " ";
          WriteLine(siblings[i], halfMoves, board, false);
          out_ += ")";
          number = true;
        }
      }
      PlayMove(board, node.rec.move);
      const std::vector<int> next = Children(id);
      id = next.empty() ? -1 : next.front();
    }
  }

  const GameTree& tree_;
  PgnMoveStyle style_;
  std::string& out_;
  bool blackFirst_;
};

}  // namespace

GameTags WrittenTags(const GameRecord& record, const PgnTags& tags, PgnMoveStyle style) {
  const RecordStart& start = record.Start();
  const char* result = PgnResultToken(record.Result());
  const char* mode = start.mode == GameMode::kTwoPlayers ? kPgnTwoPlayersMode
                     : start.playerBlack                 ? kPgnComputerRedMode
                                                         : kPgnComputerMode;
  const char* format = style == PgnMoveStyle::kIccs      ? "ICCS"
                       : style == PgnMoveStyle::kChinese ? "Chinese"
                                                         : "WXF";
  const std::string fen = WriteFen(start.board, start.blackFirst);
  GameTags written;
  if (record.Tags().empty()) {
    // clang-format off
    written = {{"Game", "Chinese Chess"}, {"Variant", "xiangqi"}, {"Event", tags.event},
               {"Site", tags.site},       {"Date", tags.date},    {"Round", "-"},
               {"Red", tags.red},         {"Black", tags.black},  {"Result", result},
               {"Mode", mode},            {"SetUp", "1"},         {"FEN", fen},
               {"Format", format}};
    // clang-format on
    written.insert(written.end(), tags.more.begin(), tags.more.end());
  } else {
    // A file's own tags, with what the record itself says of the game; the names of the game
    // lead, as in ours, so that a reader knows the game first.
    written = record.Tags();
    for (const auto& [name, value] : {std::pair{"Variant", "xiangqi"}, {"Game", "Chinese Chess"}})
      if (!FindTag(written, name)) written.emplace(written.begin(), name, value);
    auto add = [&written](std::string_view name, std::string value) {
      if (!FindTag(written, name)) written.emplace_back(name, std::move(value));
    };
    SetTag(written, "Result", result);
    SetTag(written, "Mode", mode);
    add("SetUp", "1");
    SetTag(written, "FEN", fen);
    SetTag(written, "Format", format);
    for (const auto& [name, value] : tags.more) add(name, value);
  }
  if (record.Control()) SetTag(written, "TimeControl", TimeControlText(*record.Control()));
  return written;
}

std::string WritePgn(const GameRecord& record, const PgnTags& tags, PgnMoveStyle style) {
  const RecordStart& start = record.Start();
  const char* result = PgnResultToken(record.Result());
  std::string out;
  for (const auto& [name, value] : WrittenTags(record, tags, style)) {
    out += '[';
    out += name;
    out += " \"";
    out += TagValue(value);
    out += "\"]\n";
  }
  out += '\n';
  Writer(record, style, out).Write(start.board);
  out += result;
  out += '\n';
  return out;
}

const char* PgnResultToken(GameResult result) {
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

}  // namespace sorveta
