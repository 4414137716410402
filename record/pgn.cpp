#include "record/pgn.h"

#include <cctype>
#include <map>
#include <vector>

#include "record/fen.h"
#include "record/game_analysis.h"
#include "record/move_notation.h"
#include "record/text_encoding.h"
#include "rules/game_end.h"
#include "rules/move.h"

namespace sorveta {
namespace {

constexpr char kTwoPlayersMode[] = "two players";
constexpr char kComputerMode[] = "computer";
constexpr std::size_t kShownToken = 24;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsResultToken(std::string_view token) { return ParsePgnResult(token).has_value(); }

// The result a token claims: a decided one, not "*".
std::optional<GameResult> Claimed(std::string_view token) {
  const std::optional<GameResult> result = ParsePgnResult(token);
  if (result == GameResult::kOngoing) return std::nullopt;
  return result;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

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

// The verdict a comment holds as "[%eval +0.35]", as we and other programs write it (some add
// ",depth" after the figure); the last when there are several.
std::optional<PositionEval> EvalInComment(std::string_view comment) {
  static constexpr std::string_view kCommand = "[%eval";
  std::optional<PositionEval> found;
  for (std::size_t at = comment.find(kCommand); at != std::string_view::npos;
       at = comment.find(kCommand, at + 1)) {
    std::size_t begin = at + kCommand.size();
    if (begin >= comment.size() || !IsBlank(comment[begin])) continue;
    while (begin < comment.size() && IsBlank(comment[begin])) ++begin;
    std::size_t end = begin;
    while (end < comment.size() && !IsBlank(comment[end]) && comment[end] != ']' &&
           comment[end] != ',')
      ++end;
    if (const std::optional<PositionEval> eval = ParseEvalText(comment.substr(begin, end - begin)))
      found = eval;
  }
  return found;
}

class Reader {
 public:
  Reader(std::string_view text, const StatusTexts& texts) : text_(text), texts_(texts) {}

  // The tags and the main line, each move checked against the rules on a board of its own;
  // false with error_ set on the first fault.
  bool Scan() {
    if (text_.size() > kMaxPgnBytes) return Error(PgnErrorKind::kTooLarge);
    if (!IsUtf8(text_)) return Error(PgnErrorKind::kNotUtf8);
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    if (text_.find('\0') != std::string_view::npos) return Error(PgnErrorKind::kNotPgn);

    if (!ReadTags()) return false;
    const std::optional<RecordStart> start = StartFromTags();
    if (!start) return false;
    start_ = *start;
    board_ = start_.board;
    if (!ReadMovetext()) return false;
    if (tags_.empty() && moves_.empty()) return Error(PgnErrorKind::kNotPgn);
    // Without a tag naming the game or a FEN, only the moves show that this is xiangqi.
    if (moves_.empty() && !Tag("Variant") && !Tag("Game") && !Tag("FEN"))
      return Error(PgnErrorKind::kNotXiangqi);
    return true;
  }

  PgnReadResult Read() { return Scan() ? Replayed() : Failed(); }

  PgnReadResult ReadMovesFrom(const RecordStart& start, std::map<std::string, std::string> tags) {
    tags_ = std::move(tags);
    start_ = start;
    board_ = start.board;
    return ReadMovetext() ? Replayed() : Failed();
  }

  PgnSummary Summary() {
    const bool read = Scan();
    return {tags_, static_cast<int>(moves_.size()), read ? std::nullopt : std::optional(error_)};
  }

 private:
  // The game of the moves read. Each was checked as Replay checks it, so the replay runs to the
  // end.
  PgnReadResult Replayed() const {
    GameRecord record = GameRecord::Replay(start_, moves_, texts_, nullptr);
    if (!evals_.empty()) record.SetEvals(evals_);
    // A result the moves do not decide came from outside the board: a resignation or a draw.
    if (record.Result() == GameResult::kOngoing) {
      std::optional<GameResult> claimed = claimed_;
      if (const std::string* tag = Tag("Result"); !claimed && tag) claimed = Claimed(*tag);
      if (claimed) record.SetResult(*claimed);
    }
    return {std::move(record), std::nullopt, tags_};
  }

  PgnReadResult Failed() const { return {std::nullopt, error_, tags_}; }
  bool Error(PgnErrorKind kind, int halfMove = 0, std::string_view token = {}) {
    error_ = PgnError{kind, halfMove, ShownToken(token), {}};
    return false;
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  std::string_view RestOfLine(std::size_t from) const {
    const std::size_t end = text_.find('\n', from);
    return text_.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
  }
  void SkipLine() {
    const std::size_t end = text_.find('\n', pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
  }

  // Blanks, comments and escaped lines, as they may stand before the tags or between them, or
  // after the result (whose comments are about no point).
  bool SkipBlanksAndComments(bool afterResult = false) {
    while (true) {
      SkipBlanks();
      if (AtEnd()) return true;
      const char c = text_[pos_];
      if (c == '{') {
        const std::size_t end = text_.find('}', pos_);
        if (end == std::string_view::npos) return Error(PgnErrorKind::kTruncated);
        if (!afterResult) NoteComment(end);
        pos_ = end + 1;
      } else if (c == ';' || (c == '%' && (pos_ == 0 || text_[pos_ - 1] == '\n'))) {
        SkipLine();
      } else {
        return true;
      }
    }
  }

  // The verdict in the comment from pos_ to end belongs to the point the moves so far reach.
  void NoteComment(std::size_t end) {
    if (const auto eval = EvalInComment(text_.substr(pos_ + 1, end - pos_ - 1))) {
      evals_.resize(moves_.size() + 1);
      evals_.back() = eval;
    }
  }

  bool ReadTags() {
    while (true) {
      if (!SkipBlanksAndComments()) return false;
      if (AtEnd() || text_[pos_] != '[') return true;
      const std::size_t begin = pos_;
      auto bad = [&] { return Error(PgnErrorKind::kBadTag, 0, RestOfLine(begin)); };
      ++pos_;
      SkipBlanks();
      std::string name;
      while (!AtEnd() &&
             (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
        name += text_[pos_++];
      SkipBlanks();
      if (AtEnd()) return Error(PgnErrorKind::kTruncated);
      if (name.empty() || text_[pos_] != '"') return bad();
      ++pos_;
      std::string value;
      while (true) {
        if (AtEnd()) return Error(PgnErrorKind::kTruncated);
        const char c = text_[pos_++];
        if (c == '"') break;
        if (c == '\n') return bad();
        if (c == '\\') {
          if (AtEnd()) return Error(PgnErrorKind::kTruncated);
          const char escaped = text_[pos_++];
          if (escaped != '"' && escaped != '\\') return bad();
          value += escaped;
          continue;
        }
        // Other programs leave control characters in names and places; they are shown as blanks.
        const auto u = static_cast<unsigned char>(c);
        value += (u < 0x20 || u == 0x7F) ? ' ' : c;
      }
      SkipBlanks();
      if (AtEnd()) return Error(PgnErrorKind::kTruncated);
      if (text_[pos_] != ']') return bad();
      ++pos_;
      if (!tags_.emplace(name, value).second) return bad();
    }
  }

  const std::string* Tag(const std::string& name) const {
    const auto it = tags_.find(name);
    return it == tags_.end() ? nullptr : &it->second;
  }

  std::optional<RecordStart> StartFromTags() {
    // Without a tag naming the game, the FEN and the moves have to read as xiangqi.
    const std::string* variant = Tag("Variant");
    const std::string* game = Tag("Game");
    if ((variant && !SameIgnoringCase(*variant, "xiangqi") &&
         !SameIgnoringCase(*variant, "chinese chess")) ||
        (game && !SameIgnoringCase(*game, "Chinese Chess") && !SameIgnoringCase(*game, "xiangqi"))) {
      Error(PgnErrorKind::kNotXiangqi);
      return std::nullopt;
    }

    RecordStart start;
    start.mode = GameMode::kTwoPlayers;
    if (const std::string* mode = Tag("Mode")) {
      if (*mode == kComputerMode) {
        start.mode = GameMode::kComputer;
      } else if (*mode != kTwoPlayersMode) {
        Error(PgnErrorKind::kBadTag, 0, "[Mode \"" + *mode + "\"]");
        return std::nullopt;
      }
    }
    if (const std::string* fen = Tag("FEN")) {
      const FenRead read = ReadPlayableFen(*fen);
      if (read.problem) {
        Error(PgnErrorKind::kBadStart, 0, *fen);
        error_.setup = read.problem;
        return std::nullopt;
      }
      const std::optional<FenPosition>& position = read.position;
      if (!position) {
        Error(variant || game ? PgnErrorKind::kBadFen : PgnErrorKind::kNotXiangqi, 0, *fen);
        return std::nullopt;
      }
      start.board = position->board;
      start.blackFirst = position->blackToMove;
    } else {
      PlaceStartPosition(start.board, Handicap::kNone);
    }
    return start;
  }

  bool ReadMovetext() {
    while (true) {
      SkipBlanks();
      if (AtEnd()) return true;  // many programs end a game without a result
      const int next = static_cast<int>(moves_.size()) + 1;
      const char c = text_[pos_];
      if (c == '{') {
        const std::size_t end = text_.find('}', pos_);
        if (end == std::string_view::npos) return Error(PgnErrorKind::kTruncated);
        NoteComment(end);
        pos_ = end + 1;
      } else if (c == ';') {
        SkipLine();
      } else if (c == '(') {
        if (!SkipVariation()) return false;
      } else if (c == '$') {
        const std::size_t begin = pos_++;
        while (!AtEnd() && IsDigit(text_[pos_])) ++pos_;
        if (pos_ == begin + 1) return Error(PgnErrorKind::kBadToken, next, "$");
      } else {
        const std::string_view token = Symbol();
        if (token.empty()) return Error(PgnErrorKind::kBadToken, next, text_.substr(pos_, 1));
        if (IsResultToken(token)) {
          claimed_ = Claimed(token);
          if (!SkipBlanksAndComments(true)) return false;
          if (!AtEnd()) {
            const std::string_view extra = Symbol();
            return Error(PgnErrorKind::kBadToken, next,
                         extra.empty() ? text_.substr(pos_, 1) : extra);
          }
          return true;
        }
        if (!MoveOrNumber(token, next)) return false;
      }
    }
  }

  // A run of characters up to a blank or a character that starts another kind of token.
  std::string_view Symbol() {
    const std::size_t begin = pos_;
    while (!AtEnd() && !IsBlank(text_[pos_]) &&
           std::string_view("{};()[]$").find(text_[pos_]) == std::string_view::npos)
      ++pos_;
    return text_.substr(begin, pos_ - begin);
  }

  bool MoveOrNumber(std::string_view token, int next) {
    // A move number, "12." or "12...", possibly with its move written against it.
    std::size_t digits = 0;
    while (digits < token.size() && IsDigit(token[digits])) ++digits;
    if (digits > 0) {
      std::size_t dots = digits;
      while (dots < token.size() && token[dots] == '.') ++dots;
      if (dots == digits) return Error(PgnErrorKind::kBadToken, next, token);
      token.remove_prefix(dots);
      if (token.empty()) return true;
    }
    std::string_view move = token;
    while (!move.empty() && std::string_view("!?+#").find(move.back()) != std::string_view::npos &&
           !EndsWithWxfDirection(move))
      move.remove_suffix(1);
    if (move.empty()) return Error(PgnErrorKind::kBadToken, next, token);
    if (static_cast<int>(moves_.size()) >= kMaxPgnHalfMoves) return Error(PgnErrorKind::kTooLong);
    if (ended_) return Error(PgnErrorKind::kMoveAfterEnd, next, move);
    const bool red = RedMovesAt(start_, next - 1);
    // The notations name a piece's move only when the piece can make it; coordinates name a
    // move whether or not the rules allow it, so that such a move is called illegal.
    std::optional<Move> parsed = notation_.Read(board_, red, move);
    if (!parsed) parsed = ParseIccs(move);
    if (!parsed) {
      // Text that neither has tags nor begins with a move is some other kind of file.
      if (tags_.empty() && moves_.empty()) return Error(PgnErrorKind::kNotPgn);
      return Error(PgnErrorKind::kBadToken, next, token);
    }
    if (!IsLegalMove(board_, *parsed, red)) return Error(PgnErrorKind::kIllegalMove, next, move);
    PlayMove(board_, *parsed);
    ended_ = EndAfterMove(board_, red).Over();
    moves_.push_back(*parsed);
    return true;
  }

  // WXF writes a forward move as "C+" before the number is dropped for a tandem piece; the
  // marks of check and comment are only ever after a complete move.
  static bool EndsWithWxfDirection(std::string_view move) {
    return move.size() == 2 && move.back() == '+' &&
           std::isalpha(static_cast<unsigned char>(move.front()));
  }

  // Another line of play in parentheses, nested or not; only the main line is read.
  bool SkipVariation() {
    int depth = 0;
    while (!AtEnd()) {
      const char c = text_[pos_];
      if (c == '{') {
        const std::size_t end = text_.find('}', pos_);
        if (end == std::string_view::npos) break;
        pos_ = end + 1;
        continue;
      }
      if (c == '(') ++depth;
      if (c == ')') --depth;
      ++pos_;
      if (depth == 0) return true;
    }
    return Error(PgnErrorKind::kTruncated);
  }

  std::string_view text_;
  const StatusTexts& texts_;
  std::size_t pos_ = 0;
  std::map<std::string, std::string> tags_;
  RecordStart start_;
  Grid board_{};
  bool ended_ = false;
  MoveReader notation_;
  std::vector<Move> moves_;
  std::optional<GameResult> claimed_;
  std::vector<std::optional<PositionEval>> evals_;  // point k after k moves; empty for none
  PgnError error_;
};

}  // namespace

std::string WritePgn(const GameRecord& record, const PgnTags& tags, PgnMoveStyle style) {
  const RecordStart& start = record.Start();
  const char* result = PgnResultToken(record.Result());
  std::string out;
  auto tag = [&out](const char* name, std::string_view value) {
    out += '[';
    out += name;
    out += " \"";
    out += TagValue(value);
    out += "\"]\n";
  };
  tag("Game", "Chinese Chess");
  tag("Variant", "xiangqi");
  tag("Event", tags.event);
  tag("Site", tags.site);
  tag("Date", tags.date);
  tag("Round", "-");
  tag("White", tags.red);
  tag("Black", tags.black);
  tag("Result", result);
  tag("Mode", start.mode == GameMode::kComputer ? kComputerMode : kTwoPlayersMode);
  tag("SetUp", "1");
  tag("FEN", WriteFen(start.board, start.blackFirst));
  tag("Format", style == PgnMoveStyle::kIccs      ? "ICCS"
                : style == PgnMoveStyle::kChinese ? "Chinese"
                                                  : "WXF");
  for (const auto& [name, value] : tags.more) tag(name.c_str(), value);
  out += '\n';

  const LineMoves moves = record.Moves();
  const std::vector<std::optional<PositionEval>> evals = record.Evals();
  auto evalComment = [&evals](int k) { return "{[%eval " + EvalText(*evals[k]) + "]}"; };
  // The verdict before the first move stands on a line of its own.
  if (evals[0]) out += evalComment(0) + "\n";
  for (int i = 0; i < record.Cursor(); ++i) {
    const int ply = i + (start.blackFirst ? 1 : 0);
    if (ply % 2 == 0) {
      if (i > 0) out += '\n';
      out += std::to_string(ply / 2 + 1) + ". ";
    } else if (i == 0) {
      out += "1... ";
    } else {
      out += ' ';
    }
    if (style == PgnMoveStyle::kChinese) {
      out += BookMoveText(record.PositionAt(i).board, moves[i].move, BookScript::kSimplified);
    } else if (style == PgnMoveStyle::kWxf) {
      out += WxfMoveText(record.PositionAt(i).board, moves[i].move);
    } else {
      out += IccsText(moves[i].move);
      // The line as the record shows it, without the blanks that pad it in its row.
      std::string comment = TrimmedLine(moves[i].line);
      std::erase(comment, '}');
      out += " {" + comment + "}";
    }
    // The verdict on the position the move made, in a comment of its own after the move's.
    if (evals[i + 1]) out += " " + evalComment(i + 1);
  }
  if (record.Cursor() > 0) out += '\n';
  out += result;
  out += '\n';
  return out;
}

PgnReadResult ReadPgn(std::string_view text, const StatusTexts& texts) {
  return Reader(text, texts).Read();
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

std::optional<GameResult> ParsePgnResult(std::string_view token) {
  for (GameResult result :
       {GameResult::kRedWins, GameResult::kBlackWins, GameResult::kDraw, GameResult::kOngoing})
    if (token == PgnResultToken(result)) return result;
  return std::nullopt;
}

std::string ShownToken(std::string_view token) {
  if (token.size() <= kShownToken) return std::string(token);
  std::size_t end = kShownToken;
  while (end > 0 && (static_cast<unsigned char>(token[end]) & 0xC0) == 0x80) --end;
  return std::string(token.substr(0, end)) + "…";
}

PgnReadResult ReadPgnMovetext(const RecordStart& start, std::map<std::string, std::string> tags,
                              std::string_view movetext, const StatusTexts& texts) {
  return Reader(movetext, texts).ReadMovesFrom(start, std::move(tags));
}

PgnSummary SummarizePgn(std::string_view text) { return Reader(text, {}).Summary(); }

std::vector<std::pair<std::size_t, std::size_t>> SplitPgnGames(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> games;
  std::size_t begin = 0;
  std::size_t pos = 0;
  bool moves = false;      // movetext seen since the game began
  bool tags = false;       // tags seen since the game began
  bool lineStart = true;   // only blanks since the last line end
  auto close = [&](std::size_t end) {
    games.emplace_back(begin, end);
    begin = end;
    moves = false;
    tags = false;
  };
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '\n') {
      lineStart = true;
      ++pos;
      continue;
    }
    if (IsBlank(c)) {
      ++pos;
      continue;
    }
    const bool atLineStart = lineStart;
    lineStart = false;
    if (c == '{') {
      const std::size_t end = text.find('}', pos);
      pos = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == ';' || (c == '%' && atLineStart)) {
      const std::size_t end = text.find('\n', pos);
      pos = end == std::string_view::npos ? text.size() : end;
    } else if (c == '[' && atLineStart) {
      // Tags after movetext begin the next game; a tag line is read to its end, as a value may
      // hold brackets.
      if (moves) close(pos);
      tags = true;
      const std::size_t end = text.find('\n', pos);
      pos = end == std::string_view::npos ? text.size() : end;
    } else {
      const std::size_t from = pos;
      while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != '{' && text[pos] != ';')
        ++pos;
      if (IsResultToken(text.substr(from, pos - from))) {
        close(pos);
      } else {
        moves = true;
      }
    }
  }
  if (moves || tags) games.emplace_back(begin, text.size());
  return games;
}

}  // namespace sorveta
