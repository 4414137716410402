/*
 * Converts between board text and a Grid, both ways going rank by rank with the files inside each
 * rank.
 */
#include "tests/support/board_text.h"

#include <stdexcept>

namespace sorveta::testing {
namespace {

// A letter's index is the piece type number that CodeOf returns and FormatBoard looks up, so the
// order matters: 'H' is 4, and a lower-case 'h' is 4 plus kBlackOffset.
constexpr std::string_view kLetters = ".KAEHRCP";

int CodeOf(char c) {
  if (c == '.') return kEmpty;
  const bool black = c >= 'a' && c <= 'z';
  const auto type = kLetters.find(black ? static_cast<char>(c - 'a' + 'A') : c);
  if (type == std::string_view::npos || type == 0)
    throw std::invalid_argument(std::string("unknown piece letter ") + c);
  return static_cast<int>(type) + (black ? kBlackOffset : 0);
}

}  // namespace

Grid ParseBoard(std::string_view text) {
  Grid board{};
  int index = 0;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') continue;
    if (index >= kFiles * kRanks) throw std::invalid_argument("board text has more than 90 points");
    // The grid counts from 1, file first: the character at index 10 goes to file 2, rank 2.
    board[index % kFiles + 1][index / kFiles + 1] = CodeOf(c);
    ++index;
  }
  if (index != kFiles * kRanks) throw std::invalid_argument("board text has fewer than 90 points");
  return board;
}

std::string FormatBoard(const Grid& board) {
  std::string text;
  for (int r = 1; r <= kRanks; ++r) {
    for (int f = 1; f <= kFiles; ++f) {
      const int code = board[f][r];
      char c = kLetters[TypeOf(code) % 8];
      if (IsBlack(code)) c = static_cast<char>(c - 'A' + 'a');
      text += c;
    }
    text += '\n';
  }
  return text;
}

}  // namespace sorveta::testing
