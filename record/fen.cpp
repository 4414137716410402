/*
 * Writes positions as FEN text and reads them back with differing strictness. The strict reader
 * splits at single blanks, the lenient one skips runs of blanks, and both hand their fields to
 * ReadFields, which checks the form and builds the position; only the strict one then asks whether
 * a game can start there. The searching reader scans free text word by word and shares just the
 * checks on placement, side and counters. Nothing is kept between calls.
 */
#include "record/fen.h"

#include <utility>
#include <vector>

namespace sorveta {
namespace {

// Index 0 is a filler, so TypeOf's value picks the letter directly; the order must match the
// constants TypeOfLetter returns.
constexpr char kLetters[] = " KABNRCP";  // by piece type
constexpr std::size_t kMostCounterDigits = 9;  // any such number fits an int

int TypeOfLetter(char upper) {
  switch (upper) {
    case 'K':
      return kGeneral;
    case 'A':
      return kAdvisor;
    case 'B':
    case 'E':
      return kElephant;
    case 'N':
    case 'H':
      return kHorse;
    case 'R':
      return kChariot;
    case 'C':
      return kCannon;
    case 'P':
      return kSoldier;
    default:
      return 0;
  }
}

// Empty parts are kept: n separators give n + 1 parts, so two blanks in a row make an extra field,
// which ReadFields then refuses.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// What a FEN's words are made of; anything else ends a word.
bool IsWordChar(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/';
}

std::optional<int> Counter(std::string_view text) {
  if (text.empty() || text.size() > kMostCounterDigits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<bool> BlackToMove(std::string_view side) {
  if (side == "b") return true;
  if (side == "w" || side == "r") return false;
  return std::nullopt;
}

// The placement field's form alone: ten ranks of nine points of known letters.
std::optional<Grid> ReadPlacement(std::string_view field) {
  Grid board{};
  // r is the rank being filled and f the number of its points already taken, so a piece is stored
  // after f is raised, and both count from 1.
  int r = 1;
  int f = 0;
  for (char c : field) {
    if (c == '/') {
      // A rank must be full before its slash, and a slash after the tenth rank is refused before r
      // can index outside the board.
      if (f != kFiles || ++r > kRanks) return std::nullopt;
      f = 0;
    } else if (c >= '1' && c <= '9') {
      // A digit skips that many empty points: in "4k4" f goes 4, 5, 9. The bound is tested at
      // once, as several digits may follow each other.
      f += c - '0';
      if (f > kFiles) return std::nullopt;
    } else {
      const bool red = c >= 'A' && c <= 'Z';
      if (!red && (c < 'a' || c > 'z')) return std::nullopt;
      const int type = TypeOfLetter(red ? c : static_cast<char>(c - 'a' + 'A'));
      if (type == 0 || ++f > kFiles) return std::nullopt;
      board[f][r] = red ? type : type + kBlackOffset;
    }
  }
  if (r != kRanks || f != kFiles) return std::nullopt;
  return board;
}

// A FEN already cut into fields: the placement, the side, and "- - n m" or nothing.
std::optional<FenPosition> ReadFields(const std::vector<std::string_view>& fields) {
  // The count is settled before any field is indexed; with two fields the counters keep their
  // defaults, 0 and 1.
  if (fields.size() != 2 && fields.size() != 6) return std::nullopt;
  FenPosition position;
  if (fields.size() == 6) {
    const std::optional<int> half = Counter(fields[4]);
    const std::optional<int> full = Counter(fields[5]);
    if (fields[2] != "-" || fields[3] != "-" || !half || !full) return std::nullopt;
    position.halfMoveClock = *half;
    position.fullMoveNumber = *full;
  }
  const std::optional<bool> black = BlackToMove(fields[1]);
  const std::optional<Grid> board = ReadPlacement(fields[0]);
  if (!black || !board) return std::nullopt;
  position.blackToMove = *black;
  position.board = *board;
  return position;
}

// Blank-separated words from `at`, none crossing a line; `at` is left after the last one taken.
std::vector<std::string_view> WordsOnLine(std::string_view text, std::size_t& at, int most) {
  std::vector<std::string_view> words;
  while (static_cast<int>(words.size()) < most) {
    std::size_t start = at;
    while (start < text.size() && IsBlank(text[start])) ++start;
    if (start == at) break;  // words are separated by blanks
    std::size_t end = start;
    // The length test lets a word grow to ten characters, room for a nine-digit counter and one
    // closing mark. A longer run is cut there, and the next round stops because no blank follows
    // the cut.
    while (end < text.size() && !IsBlank(text[end]) && text[end] != '\n' && text[end] != '\r' &&
           end - start <= kMostCounterDigits)
      ++end;
    if (end == start) break;
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

}  // namespace

std::string WriteFen(const Grid& board, bool blackToMove, int halfMoveClock,
                     int fullMoveNumber) {
  std::string fen;
  for (int r = 1; r <= kRanks; ++r) {
    if (r > 1) fen += '/';
    int empty = 0;
    for (int f = 1; f <= kFiles; ++f) {
      const int code = board[f][r];
      if (code == kEmpty) {
        ++empty;
        continue;
      }
      // A run of empty points is written when a piece or the rank's end closes it: black chariots
      // on files 1 and 9 give "r7r".
      if (empty > 0) fen += static_cast<char>('0' + empty);
      empty = 0;
      const char letter = kLetters[TypeOf(code)];
      fen += IsRed(code) ? letter : static_cast<char>(letter - 'A' + 'a');
    }
    if (empty > 0) fen += static_cast<char>('0' + empty);
  }
  fen += blackToMove ? " b - - " : " w - - ";
  fen += std::to_string(halfMoveClock) + ' ' + std::to_string(fullMoveNumber);
  return fen;
}

FenRead ReadPlayableFen(std::string_view text) {
  std::optional<FenPosition> position = ReadFields(Split(text, ' '));
  if (!position) return {};
  if (std::optional<SetupProblem> problem =
          CheckRecordStart(position->board, position->blackToMove))
    return {std::nullopt, problem};
  return {std::move(position), std::nullopt};
}

std::optional<FenPosition> ReadFen(std::string_view text) { return ReadPlayableFen(text).position; }

std::optional<FenPosition> ParseFen(std::string_view text) {
  constexpr std::string_view kAround = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kAround);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kAround) - first + 1);
  // A line break may end the text but not part it.
  if (text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> fields;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    while (at < text.size() && !IsBlank(text[at])) ++at;
    fields.push_back(text.substr(start, at - start));
    // Stopping at the seventh field keeps long text from building a long list.
    if (fields.size() > 6) return std::nullopt;
    while (at < text.size() && IsBlank(text[at])) ++at;
  }
  return ReadFields(fields);
}

std::optional<FenPosition> FindFen(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (!IsWordChar(text[at])) {
      ++at;
      continue;
    }
    // A whole word, so a placement is never read from the middle of a longer one.
    const std::size_t start = at;
    while (at < text.size() && IsWordChar(text[at])) ++at;
    const std::string_view word = text.substr(start, at - start);
    std::size_t slashes = 0;
    for (char c : word) slashes += c == '/';
    if (slashes != kRanks - 1) continue;
    const std::optional<Grid> board = ReadPlacement(word);
    if (!board) continue;

    // The words are read through a copy of at, so when no side follows, the scan resumes right
    // behind the placement and can still find a FEN there.
    std::size_t after = at;
    const std::vector<std::string_view> words = WordsOnLine(text, after, 5);
    if (words.empty()) continue;
    // The side is a word of its own: it may be followed by a quote or a bracket, not a letter.
    const std::string_view side = words[0].substr(0, 1);
    // A w followed by a quote passes, as the quote ends the word; "white" is refused because
    // another word character follows its first letter.
    if (!BlackToMove(side) || (words[0].size() > 1 && IsWordChar(words[0][1]))) continue;
    FenPosition position;
    position.board = *board;
    position.blackToMove = *BlackToMove(side);
    if (words.size() == 5 && words[0].size() == 1 && words[1] == "-" && words[2] == "-") {
      // The last counter may be followed by a quote or a bracket too.
      std::string_view last = words[4];
      std::size_t digits = 0;
      while (digits < last.size() && IsDigit(last[digits])) ++digits;
      const std::optional<int> half = Counter(words[3]);
      const std::optional<int> full = Counter(last.substr(0, digits));
      // Counters that do not read leave the defaults, and the position is still returned. A last
      // word of 1 and a quote gives 1; "12a" is refused for the letter after its digits.
      if (half && full && (digits == last.size() || !IsWordChar(last[digits]))) {
        position.halfMoveClock = *half;
        position.fullMoveNumber = *full;
      }
    }
    return position;
  }
  return std::nullopt;
}

}  // namespace sorveta
