#include "record/playok.h"

#include <map>
#include <optional>
#include <set>
#include <string>

#include "record/fen.h"
#include "record/text_encoding.h"

// PlayOK saves xiangqi games in the WXF file layout: lines of a key and its value (FORMAT WXF,
// RED and BLACK with the players' names before a ';', DATE, RESULT, an optional FEN), then the
// moves between START{ and }END, numbered "1." and so on, black's WXF letters in lower case and
// sideways moves written with '.': PGN's movetext, which the PGN reader reads.
namespace sorveta {
namespace {

constexpr std::string_view kStart = "START{";
constexpr std::string_view kEnd = "}END";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

// PGN's tokens, and PlayOK's own spellings beside them.
std::optional<GameResult> ResultOf(std::string_view value) {
  const std::string v = UpperCase(Trimmed(value));
  if (const std::optional<GameResult> token = ParsePgnResult(v)) return token;
  if (v.starts_with("RED")) return GameResult::kRedWins;
  if (v.starts_with("BLACK")) return GameResult::kBlackWins;
  if (v == "1/2" || v == "=" || v.starts_with("DRAW")) return GameResult::kDraw;
  if (v.empty()) return GameResult::kOngoing;
  return std::nullopt;
}

// "2021-01-23" and "2021/01/23" as PGN writes dates; other forms as they are.
std::string DateTag(std::string_view value) {
  std::string date(value);
  if (date.size() == 10 && (date[4] == '-' || date[4] == '/') && date[7] == date[4]) {
    bool digits = true;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) digits = digits && IsDigit(date[i]);
    if (digits) date[4] = date[7] = '.';
  }
  return date;
}

// A player's line: the name before the first ';' (a rating and more may follow).
std::string PlayerName(std::string_view value) {
  return std::string(Trimmed(value.substr(0, value.find(';'))));
}

class Reader {
 public:
  Reader(std::string_view text, const StatusTexts& texts) : text_(text), texts_(texts) {}

  PgnReadResult Read() {
    if (text_.size() > kMaxPgnBytes) return Fail(PgnErrorKind::kTooLarge);
    if (!IsUtf8(text_)) return Fail(PgnErrorKind::kNotUtf8);
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    const std::size_t start = text_.find(kStart);
    if (start == std::string_view::npos)
      return Fail(Trimmed(text_).starts_with("FORMAT") ? PgnErrorKind::kTruncated
                                                       : PgnErrorKind::kNotPgn);
    if (!ReadHeader(text_.substr(0, start))) return Failed();
    const std::size_t end = text_.find(kEnd, start + kStart.size());
    if (end == std::string_view::npos) return Fail(PgnErrorKind::kTruncated);

    const std::optional<RecordStart> first = StartPosition();
    if (!first) return Failed();
    return ReadPgnMovetext(*first, tags_,
                           text_.substr(start + kStart.size(), end - start - kStart.size()),
                           texts_);
  }

 private:
  PgnReadResult Fail(PgnErrorKind kind) {
    Error(kind);
    return Failed();
  }
  PgnReadResult Failed() const { return {std::nullopt, error_, TagsByName(tags_)}; }
  bool Error(PgnErrorKind kind, int halfMove = 0, std::string_view token = {}) {
    error_ = PgnError{kind, halfMove, ShownToken(token), {}};
    return false;
  }

  // "KEY value" lines up to START{, each a tag in the order they stand: the known ones under
  // PGN's names (the players as Red and Black, without what follows their names), the others
  // under their own; a key given twice counts the first time.
  bool ReadHeader(std::string_view header) {
    bool any = false;
    while (!header.empty()) {
      const std::size_t eol = header.find('\n');
      const std::string_view line = Trimmed(header.substr(0, eol));
      header.remove_prefix(eol == std::string_view::npos ? header.size() : eol + 1);
      if (line.empty()) continue;
      std::size_t keyEnd = 0;
      while (keyEnd < line.size() && IsLetter(line[keyEnd])) ++keyEnd;
      if (keyEnd == 0 || (keyEnd < line.size() && !IsBlank(line[keyEnd]))) {
        if (!any) return Error(PgnErrorKind::kNotPgn);
        return Error(PgnErrorKind::kBadTag, 0, line);
      }
      any = true;
      const std::string key = UpperCase(line.substr(0, keyEnd));
      if (!keys_.insert(key).second) continue;
      if (!Header(key, line.substr(0, keyEnd), std::string(Trimmed(line.substr(keyEnd)))))
        return false;
    }
    if (!keys_.contains("FORMAT")) return Error(PgnErrorKind::kNotPgn);
    return true;
  }

  bool Header(const std::string& key, std::string_view written, std::string value) {
    static constexpr std::pair<const char*, const char*> kNames[] = {
        {"GAME", "Event"}, {"EVENT", "Event"}, {"PLACE", "Site"},
        {"SITE", "Site"},  {"ROUND", "Round"}, {"FEN", "FEN"}};
    auto add = [this](std::string_view name, std::string text) {
      if (!text.empty() && !FindTag(tags_, name)) tags_.emplace_back(name, std::move(text));
      return true;
    };
    if (key == "RED") return add("Red", PlayerName(value));
    if (key == "BLACK") return add("Black", PlayerName(value));
    if (key == "DATE") return add("Date", DateTag(value));
    if (key == "RESULT") {
      const std::optional<GameResult> read = ResultOf(value);
      if (!read) return Error(PgnErrorKind::kBadTag, 0, "RESULT " + value);
      return add("Result", PgnResultToken(*read));
    }
    if (key == "FORMAT") {
      tags_.emplace_back("Format", std::move(value));  // named even when empty
      return true;
    }
    for (const auto& [from, name] : kNames)
      if (key == from) return add(name, std::move(value));
    return add(written, std::move(value));
  }

  std::optional<RecordStart> StartPosition() {
    RecordStart start;
    start.mode = GameMode::kTwoPlayers;
    const std::string* fen = FindTag(tags_, "FEN");
    if (!fen) {
      PlaceStartPosition(start.board, Handicap::kNone);
      return start;
    }
    const FenRead read = ReadPlayableFen(*fen);
    if (read.problem) {
      Error(PgnErrorKind::kBadStart, 0, *fen);
      error_.setup = read.problem;
      return std::nullopt;
    }
    const std::optional<FenPosition>& position = read.position;
    if (!position) {
      Error(PgnErrorKind::kBadFen, 0, *fen);
      return std::nullopt;
    }
    start.board = position->board;
    start.blackFirst = position->blackToMove;
    return start;
  }

  std::string_view text_;
  const StatusTexts& texts_;
  std::set<std::string> keys_;  // the keys read, in capitals
  GameTags tags_;
  PgnError error_;
};

}  // namespace

bool LooksLikePlayOk(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  if (!text.starts_with("FORMAT") || text.size() <= 6 || !IsBlank(text[6])) return false;
  return text.find(kStart) != std::string_view::npos;
}

PgnReadResult ReadPlayOk(std::string_view text, const StatusTexts& texts) {
  return Reader(text, texts).Read();
}

}  // namespace sorveta
