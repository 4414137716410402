#include "record/fen.h"

#include <vector>

#include "rules/position_checks.h"

namespace sorveta {
namespace {

constexpr char kLetters[] = " KABNRCP";  // by piece type
constexpr int kMostOfType[8] = {0, 1, 2, 2, 2, 2, 2, 5};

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

bool InPalace(int file, int rank, bool red) {
  return file >= 4 && file <= 6 && (red ? rank >= 8 : rank <= 3);
}

bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string WriteFen(const Grid& board, bool blackToMove) {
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
      if (empty > 0) fen += static_cast<char>('0' + empty);
      empty = 0;
      const char letter = kLetters[TypeOf(code)];
      fen += IsRed(code) ? letter : static_cast<char>(letter - 'A' + 'a');
    }
    if (empty > 0) fen += static_cast<char>('0' + empty);
  }
  fen += blackToMove ? " b - - 0 1" : " w - - 0 1";
  return fen;
}

std::optional<FenPosition> ReadFen(std::string_view text) {
  const std::vector<std::string_view> fields = Split(text, ' ');
  if (fields.size() != 2 && fields.size() != 6) return std::nullopt;
  if (fields.size() == 6 &&
      (fields[2] != "-" || fields[3] != "-" || !AllDigits(fields[4]) || !AllDigits(fields[5])))
    return std::nullopt;

  FenPosition position;
  if (fields[1] == "b")
    position.blackToMove = true;
  else if (fields[1] != "w" && fields[1] != "r")
    return std::nullopt;

  const std::vector<std::string_view> ranks = Split(fields[0], '/');
  if (ranks.size() != kRanks) return std::nullopt;
  int count[2][8] = {};
  for (int r = 1; r <= kRanks; ++r) {
    int f = 0;
    for (char c : ranks[r - 1]) {
      if (c >= '1' && c <= '9') {
        f += c - '0';
        if (f > kFiles) return std::nullopt;
        continue;
      }
      const bool red = c >= 'A' && c <= 'Z';
      const int type = TypeOfLetter(red ? c : static_cast<char>(c - 'a' + 'A'));
      if ((!red && (c < 'a' || c > 'z')) || type == 0 || ++f > kFiles) return std::nullopt;
      if (++count[red ? 0 : 1][type] > kMostOfType[type]) return std::nullopt;
      if (type == kGeneral && !InPalace(f, r, red)) return std::nullopt;
      position.board[f][r] = red ? type : type + kBlackOffset;
    }
    if (f != kFiles) return std::nullopt;
  }
  if (count[0][kGeneral] != 1 || count[1][kGeneral] != 1) return std::nullopt;
  if (CheckGenerals(position.board) != kPlayOn) return std::nullopt;
  return position;
}

}  // namespace sorveta
