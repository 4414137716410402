/*
 * Turns moves into coordinate text and back; writer and reader apply one file and rank mapping in
 * opposite directions, so the two must change together.
 */
#include "record/iccs.h"

#include <cstdint>

#include "rules/pieces.h"

namespace sorveta {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One point of the text at `at`: a file letter and a rank digit.
bool ParsePoint(std::string_view text, std::size_t at, std::int8_t& file, std::int8_t& rank) {
  // Both reads are unchecked; the length test in ParseIccs keeps them in range.
  const char letter = Lower(text[at]);
  const char digit = text[at + 1];
  if (letter < 'a' || letter > 'i' || digit < '0' || digit > '9') return false;
  file = static_cast<std::int8_t>(letter - 'a' + 1);
  rank = static_cast<std::int8_t>(kRanks - (digit - '0'));
  return true;
}

}  // namespace

std::string IccsText(const Move& move) {
  std::string text;
  text += static_cast<char>('A' + move.fromFile - 1);
  // Screen rank 8 of ten gives '2', and rank 10 gives '0'.
  text += static_cast<char>('0' + kRanks - move.fromRank);
  text += '-';
  text += static_cast<char>('A' + move.toFile - 1);
  text += static_cast<char>('0' + kRanks - move.toRank);
  return text;
}

std::optional<Move> ParseIccs(std::string_view text) {
  std::size_t to = 2;
  // The second point starts at 3 in "h2-e2" but at 2 in "h2e2".
  if (text.size() == 5 && text[2] == '-')
    to = 3;
  else if (text.size() != 4)
    return std::nullopt;
  Move move;
  // Only the form is checked: "a0a0" passes, so callers must test the move against a board.
  if (!ParsePoint(text, 0, move.fromFile, move.fromRank) ||
      !ParsePoint(text, to, move.toFile, move.toRank))
    return std::nullopt;
  return move;
}

}  // namespace sorveta
