#include "record/pgn.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <vector>

#include "record/clock_text.h"
#include "record/fen.h"
#include "record/game_analysis.h"
#include "record/move_notation.h"
#include "record/pgn_comment.h"
#include "record/text_encoding.h"
#include "rules/game_end.h"
#include "rules/move.h"

namespace sorveta {
namespace {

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

void Join(std::string& into, std::string_view text) {
  if (text.empty()) return;
  if (!into.empty()) into += ' ';
  into += text;
}

// Whether a comment is the move's own record line as our writer puts it after the move, in
// either notation; its number may count from another start.
bool IsOwnLine(std::string_view comment, const Grid& board, const Move& move, int movesBefore) {
  const std::size_t colon = comment.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  for (std::size_t i = 0; i < colon; ++i)
    if (!IsDigit(comment[i])) return false;
  const std::string_view text = comment.substr(colon);
  for (RecordNotation notation : {RecordNotation::kScreen, RecordNotation::kBook}) {
    const std::string line = RecordLine(board, move, movesBefore, notation);
    const std::size_t own = line.find(':');
    if (own != std::string::npos && TrimmedComment(std::string_view(line).substr(own)) == text)
      return true;
  }
  return false;
}

// The glyph number of a move symbol, 0 for none.
std::uint8_t SymbolGlyph(std::string_view symbol) {
  for (const auto& [nag, text] : kMoveSymbols)
    if (symbol == text) return nag;
  return 0;
}

// One line of play being read: the main line, or a variation inside the lines before it.
struct Line {
  int node = GameTree::kRoot;  // the last move read on it, or the node it begins after
  Grid board{};                // the position at `node`
  bool ended = false;          // whether the game is over at `node`
  int depth = 0;               // the half-moves from the start to `node`
  // The node before `node` and its position: where a variation of the last move begins. -1
  // while the line has no move.
  int before = -1;
  Grid boardBefore{};
  bool endedBefore = false;
  int firstId = 0;                   // for a variation: the first node it may have made
  std::string comment;               // said before the line's next move
  std::optional<PositionEval> eval;  // a verdict in that
  bool afterNumber = false;          // a move number was the last thing read
  PgnError where;                    // for a variation: its first move
};

// The number PGN gives a move made after `halfMoves` half-moves, and whose it is.
void PlaceLine(PgnError& error, int halfMoves, bool blackFirst, std::string_view token) {
  const int ply = halfMoves + (blackFirst ? 1 : 0);
  error.lineNumber = ply / 2 + 1;
  error.lineBlack = ply % 2 == 1;
  error.lineToken = ShownToken(token);
}

class Reader {
 public:
  Reader(std::string_view text, const StatusTexts& texts) : text_(text), texts_(texts) {}

  // The tags and every line, each move checked against the rules on a board of its own; false
  // with error_ set on the first fault that refuses the game.
  bool Scan() {
    if (text_.size() > kMaxPgnBytes) return Error(PgnErrorKind::kTooLarge);
    if (!IsUtf8(text_)) return Error(PgnErrorKind::kNotUtf8);
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    if (text_.find('\0') != std::string_view::npos) return Error(PgnErrorKind::kNotPgn);

    lines_.assign(1, Line{});
    if (!ReadTags()) return false;
    const std::optional<RecordStart> start = StartFromTags();
    if (!start) return false;
    Begin(*start);
    if (!ReadMovetext()) return false;
    if (tags_.empty() && mainMoves_ == 0) return Error(PgnErrorKind::kNotPgn);
    // Without a tag naming the game or a FEN, only the moves show that this is xiangqi.
    if (mainMoves_ == 0 && !Tag("Variant") && !Tag("Game") && !Tag("FEN"))
      return Error(PgnErrorKind::kNotXiangqi);
    return true;
  }

  PgnReadResult Read() { return Scan() ? Replayed() : Failed(); }

  PgnReadResult ReadMovesFrom(const RecordStart& start, GameTags tags) {
    tags_ = std::move(tags);
    lines_.assign(1, Line{});
    Begin(start);
    return ReadMovetext() ? Replayed() : Failed();
  }

  PgnSummary Summary() {
    const bool read = Scan();
    return {TagsByName(tags_), mainMoves_, read ? std::nullopt : std::optional(error_)};
  }

 private:
  void Begin(const RecordStart& start) {
    start_ = start;
    lines_.front().board = start.board;
  }

  // The game of the tree read. Each move was checked as FromTree checks it, so it keeps them all.
  PgnReadResult Replayed() {
    std::optional<ReplayError> fault;
    std::vector<DroppedLine> lost;
    GameRecord record = GameRecord::FromTree(start_, tree_, texts_, &fault, &lost);
    if (fault) {
      Error(fault->kind == ReplayError::kAfterEnd ? PgnErrorKind::kMoveAfterEnd
                                                  : PgnErrorKind::kIllegalMove,
            fault->halfMove);
      return Failed();
    }
    for (PgnError& error : DroppedErrors(lost, start_.blackFirst))
      dropped_.push_back(std::move(error));
    record.SetTags(tags_);
    if (const std::string* tag = Tag("TimeControl"))
      record.SetTimeControl(ParseTimeControl(*tag));
    // A result the moves do not decide came from outside the board: a resignation or a draw.
    if (record.Result() == GameResult::kOngoing) {
      std::optional<GameResult> claimed = claimed_;
      if (const std::string* tag = Tag("Result"); !claimed && tag) claimed = Claimed(*tag);
      if (claimed) record.SetResult(*claimed);
    }
    return {std::move(record), std::nullopt, TagsByName(tags_), std::move(dropped_)};
  }

  PgnReadResult Failed() const { return {std::nullopt, error_, TagsByName(tags_)}; }
  bool Error(PgnErrorKind kind, int halfMove = 0, std::string_view token = {}) {
    error_ = PgnError{kind, halfMove, ShownToken(token), {}};
    return false;
  }

  void Where(PgnError& error, int halfMoves, std::string_view token) const {
    PlaceLine(error, halfMoves, start_.blackFirst, token);
  }

  // A fault at a move: on the main line it refuses the game; in a variation it leaves out that
  // variation, which is read to its end and told.
  bool Fault(PgnErrorKind kind, int halfMove, std::string_view token) {
    if (lines_.size() == 1) return Error(kind, halfMove, token);
    Line& line = lines_.back();
    if (line.before < 0) Where(line.where, line.depth, token);
    PgnError error = line.where;
    error.kind = kind;
    error.halfMove = halfMove;
    error.token = ShownToken(token);
    dropped_.push_back(std::move(error));
    // What the variation added hangs from nodes made before it; nested ones left out already
    // hang nowhere.
    const int first = line.firstId;
    for (int id = first; id < tree_.Capacity(); ++id) {
      const int parent = tree_.Node(id).parent;
      if (parent < 0 || parent >= first) continue;
      const std::vector<int>& children = tree_.Node(parent).children;
      if (std::find(children.begin(), children.end(), id) != children.end()) tree_.Cut(id);
    }
    lines_.pop_back();
    return SkipToClose();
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

  // A comment at pos_, "{...}" or "; ..." to the end of the line; false, with the error set,
  // for one left open.
  bool ReadComment(bool keep) {
    std::string_view text;
    if (text_[pos_] == '{') {
      const std::size_t end = text_.find('}', pos_);
      if (end == std::string_view::npos) return Error(PgnErrorKind::kTruncated);
      text = text_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
    } else {
      text = RestOfLine(pos_ + 1);
      SkipLine();
    }
    if (keep) Comment(text);
    return true;
  }

  // Blanks, comments and escaped lines, as they may stand before the tags or between them, or
  // after the result (whose comments are about no point).
  bool SkipBlanksAndComments(bool afterResult = false) {
    while (true) {
      SkipBlanks();
      if (AtEnd()) return true;
      const char c = text_[pos_];
      if (c == '{' || c == ';') {
        if (!ReadComment(!afterResult)) return false;
      } else if (c == '%' && (pos_ == 0 || text_[pos_ - 1] == '\n')) {
        SkipLine();
      } else {
        return true;
      }
    }
  }

  // A comment belongs to the move it follows; before a line's first move, or between a move's
  // number and the move, to the move after it; before the game's first move, to the start.
  void Comment(std::string_view raw) {
    std::string text(TrimmedComment(raw));
    std::optional<PositionEval> eval = TakeEvalCommand(text);
    Line& line = lines_.back();
    if (line.afterNumber || (line.before < 0 && lines_.size() > 1)) {
      Join(line.comment, text);
      if (eval) line.eval = eval;
      return;
    }
    if (line.before >= 0 &&
        IsOwnLine(text, line.boardBefore, tree_.Node(line.node).rec.move, line.depth - 1))
      text.clear();
    MoveNotes& notes = tree_.Notes(line.node);
    // The mover's clock after the move, and the time the move took.
    if (line.node != GameTree::kRoot) {
      if (auto clock = TakeClockCommand(text, "[%clk")) notes.clock = clock;
      if (auto spent = TakeClockCommand(text, "[%emt")) notes.spent = spent;
    }
    Join(notes.after, text);
    if (eval) notes.eval = eval;
  }

  bool ReadTags() {
    while (true) {
      if (!SkipBlanksAndComments()) return false;
      if (AtEnd() || text_[pos_] != '[') break;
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
      if (FindTag(tags_, name)) return bad();
      tags_.emplace_back(std::move(name), std::move(value));
    }
    // XBoard's name for the first player is ours for red.
    if (!FindTag(tags_, "Red"))
      for (auto& [name, value] : tags_)
        if (name == "White") name = "Red";
    return true;
  }

  const std::string* Tag(std::string_view name) const { return FindTag(tags_, name); }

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
      if (*mode == kPgnComputerMode || *mode == kPgnComputerRedMode) {
        start.mode = GameMode::kComputer;
        start.playerBlack = *mode == kPgnComputerRedMode;
      } else if (*mode != kPgnTwoPlayersMode) {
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
      if (AtEnd()) {
        // Many programs end a game without a result; none ends it inside a variation.
        if (lines_.size() > 1) return Error(PgnErrorKind::kTruncated);
        return true;
      }
      Line& line = lines_.back();
      const int next = line.depth + 1;
      const char c = text_[pos_];
      if (c == '{' || c == ';') {
        if (!ReadComment(true)) return false;
        continue;
      }
      line.afterNumber = false;
      if (c == '(') {
        ++pos_;
        // A variation of no move, as at the very start, stands for nothing and is passed over.
        if (line.before < 0) {
          if (!SkipToClose()) return false;
          continue;
        }
        if (static_cast<int>(lines_.size()) > kMaxPgnVariationDepth)
          return Error(PgnErrorKind::kTooDeep);
        Line variation;
        variation.node = line.before;
        variation.board = line.boardBefore;
        variation.ended = line.endedBefore;
        variation.depth = line.depth - 1;
        variation.firstId = tree_.Capacity();
        lines_.push_back(std::move(variation));
      } else if (c == ')') {
        if (lines_.size() == 1) return Error(PgnErrorKind::kBadToken, next, ")");
        ++pos_;
        lines_.pop_back();
      } else if (c == '$') {
        const std::size_t begin = pos_++;
        while (!AtEnd() && IsDigit(text_[pos_])) ++pos_;
        const std::string_view digits = text_.substr(begin + 1, pos_ - begin - 1);
        if (digits.empty()) {
          if (!Fault(PgnErrorKind::kBadToken, next, "$")) return false;
          continue;
        }
        if (digits.size() <= 3) Glyph(std::stoi(std::string(digits)));
      } else {
        const std::string_view token = Symbol();
        if (token.empty()) {
          const std::string_view what = text_.substr(pos_, 1);
          if (lines_.size() == 1) return Error(PgnErrorKind::kBadToken, next, what);
          ++pos_;
          if (!Fault(PgnErrorKind::kBadToken, next, what)) return false;
          continue;
        }
        if (IsResultToken(token)) {
          if (lines_.size() > 1) continue;  // a variation's result says nothing of the game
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

  // Past the parenthesis that closes the variation pos_ is in.
  bool SkipToClose() {
    int depth = 1;
    while (!AtEnd()) {
      const char c = text_[pos_];
      if (c == '{') {
        const std::size_t end = text_.find('}', pos_);
        if (end == std::string_view::npos) break;
        pos_ = end + 1;
        continue;
      }
      if (c == ';') {
        SkipLine();
        continue;
      }
      ++pos_;
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) return true;
    }
    return Error(PgnErrorKind::kTruncated);
  }

  // An annotation glyph for the last move of the line; one before any move says nothing.
  void Glyph(int nag) {
    const Line& line = lines_.back();
    if (nag < 1 || nag > 255 || line.before < 0) return;
    tree_.Notes(line.node).nags.push_back(static_cast<std::uint8_t>(nag));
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
    Line& line = lines_.back();
    // A move number, "12." or "12...", possibly with its move written against it.
    std::size_t digits = 0;
    while (digits < token.size() && IsDigit(token[digits])) ++digits;
    if (digits > 0) {
      std::size_t dots = digits;
      while (dots < token.size() && token[dots] == '.') ++dots;
      if (dots == digits) return Fault(PgnErrorKind::kBadToken, next, token);
      token.remove_prefix(dots);
      if (token.empty()) {
        line.afterNumber = true;
        return true;
      }
    }
    std::string_view move = token;
    while (!move.empty() && std::string_view("!?+#").find(move.back()) != std::string_view::npos &&
           !EndsWithWxfDirection(move))
      move.remove_suffix(1);
    // The symbol written against the move or apart from it, without the marks of check.
    std::string symbol(token.substr(move.size()));
    std::erase_if(symbol, [](char s) { return s == '+' || s == '#'; });
    const std::uint8_t glyph = SymbolGlyph(symbol);
    if (move.empty()) {
      if (glyph == 0) return Fault(PgnErrorKind::kBadToken, next, token);
      Glyph(glyph);
      return true;
    }
    if (next > kMaxPgnHalfMoves) return Error(PgnErrorKind::kTooLong);
    if (tree_.Capacity() > kMaxPgnNodes) return Error(PgnErrorKind::kTooManyMoves);
    if (line.ended) return Fault(PgnErrorKind::kMoveAfterEnd, next, move);
    const bool red = RedMovesAt(start_, line.depth);
    // The notations name a piece's move only when the piece can make it; coordinates name a
    // move whether or not the rules allow it, so that such a move is called illegal.
    std::optional<Move> parsed = notation_.Read(line.board, red, move);
    if (!parsed) parsed = ParseIccs(move);
    if (!parsed) {
      // Text that neither has tags nor begins with a move is some other kind of file.
      if (lines_.size() == 1 && tags_.empty() && mainMoves_ == 0)
        return Error(PgnErrorKind::kNotPgn);
      return Fault(PgnErrorKind::kBadToken, next, token);
    }
    if (!IsLegalMove(line.board, *parsed, red))
      return Fault(PgnErrorKind::kIllegalMove, next, move);
    int id = tree_.ChildWith(line.node, *parsed);
    if (id < 0) {
      RecordedMove rec;
      rec.move = *parsed;
      id = tree_.Add(line.node, std::move(rec));
    }
    MoveNotes& notes = tree_.Notes(id);
    if (line.before < 0 && lines_.size() > 1) Where(line.where, line.depth, move);
    Join(notes.before, line.comment);
    line.comment.clear();
    if (line.eval) notes.eval = line.eval;
    line.eval.reset();
    line.before = line.node;
    line.boardBefore = line.board;
    line.endedBefore = line.ended;
    PlayMove(line.board, *parsed);
    line.ended = EndAfterMove(line.board, red).Over();
    line.node = id;
    ++line.depth;
    if (lines_.size() == 1) ++mainMoves_;
    if (glyph != 0) Glyph(glyph);
    return true;
  }

  // WXF writes a forward move as "C+" before the number is dropped for a tandem piece; the
  // marks of check and comment are only ever after a complete move.
  static bool EndsWithWxfDirection(std::string_view move) {
    return move.size() == 2 && move.back() == '+' &&
           std::isalpha(static_cast<unsigned char>(move.front()));
  }

  std::string_view text_;
  const StatusTexts& texts_;
  std::size_t pos_ = 0;
  GameTags tags_;
  RecordStart start_;
  MoveReader notation_;
  GameTree tree_;
  std::vector<Line> lines_;  // the main line, then each variation open inside the one before
  int mainMoves_ = 0;
  std::optional<GameResult> claimed_;
  std::vector<PgnError> dropped_;
  PgnError error_;
};

}  // namespace

std::vector<PgnError> DroppedErrors(const std::vector<DroppedLine>& lines, bool blackFirst) {
  std::vector<PgnError> errors;
  for (const DroppedLine& line : lines) {
    PgnError error;
    error.kind = line.kind == ReplayError::kAfterEnd ? PgnErrorKind::kMoveAfterEnd
                                                     : PgnErrorKind::kIllegalMove;
    error.halfMove = line.halfMove;
    error.token = IccsText(line.bad);
    PlaceLine(error, line.firstHalfMove - 1, blackFirst, IccsText(line.first));
    errors.push_back(std::move(error));
  }
  return errors;
}

PgnReadResult ReadPgn(std::string_view text, const StatusTexts& texts) {
  return Reader(text, texts).Read();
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

PgnReadResult ReadPgnMovetext(const RecordStart& start, GameTags tags, std::string_view movetext,
                              const StatusTexts& texts) {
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
