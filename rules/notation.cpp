/*
 * Writes moves as record lines and keeps the latest ten for display. MoveText starts from the
 * number and adds the piece, origin file, direction and a last figure, stopping early with a
 * shorter line when the piece or direction does not fit; StoreRecordLine then places the finished
 * text.
 */
#include "rules/notation.h"

#include <cstdlib>

namespace sorveta {
namespace {

inline constexpr int kForward = 8;  // pieceNames[8..10]: 進 退 平
inline constexpr int kBackward = 9;
inline constexpr int kSideways = 10;

}  // namespace

std::string MoveNumber(int plyCount) {
  std::string number = std::to_string(plyCount + 1);
  // The tests are on the count before adding one: 8 gives "009:", 98 gives "099:" and 99 gives
  // "100:".
  if (plyCount < 9) number.insert(0, "0");
  if (plyCount < 99) number.insert(0, "0");
  return number + ":";
}

std::string MoveText(const GameState& state, int fromFile, int fromRank, int toFile,
                     int toRank) {
  return MoveText(state, state.plyCount, fromFile, fromRank, toFile, toRank);
}

std::string MoveText(const GameState& state, int movesBefore, int fromFile, int fromRank,
                     int toFile, int toRank) {
  const int code = state.board[fromFile][fromRank];
  std::string line = MoveNumber(movesBefore);
  if (code < 0 || code >= static_cast<int>(kPieceNames.size())) return line;
  line += kPieceNames[code];

  const bool red = IsRed(code);
  // Red writes kanji numerals, black full-width digits; files count from the screen's left.
  auto numeral = [&](int n) { return std::string(kNumerals[red ? 10 + n : n]); };
  const int type = TypeOf(code);
  const int distance = std::abs(toRank - fromRank);

  int direction;
  if (distance == 0)
    direction = kSideways;
  else
    direction = (toRank < fromRank) == red ? kForward : kBackward;

  int last;
  switch (type) {
    case kGeneral:
      // A general steps one point at a time, so a move along its file is always 1.
      last = direction == kSideways ? toFile : 1;
      break;
    case kAdvisor:
    case kElephant:
    case kHorse:
      // These pieces change rank with every legal move, so a sideways one ends the line after the
      // piece's name.
      if (direction == kSideways) return line;
      last = toFile;
      break;
    case kChariot:
    case kCannon:
      last = direction == kSideways ? toFile : distance;
      break;
    case kSoldier:
      if (direction == kBackward) return line;
      last = direction == kSideways ? toFile : distance;
      break;
    default:
      return line;
  }
  // Red's cannon from (8,8) to (5,8) as the first move reads 001:炮八平五.
  return line + numeral(fromFile) + kPieceNames[direction] + numeral(last);
}

int StoreRecordLine(RecordRows& rows, int movesBefore, const std::string& text) {
  int n = movesBefore + 1;
  if (n > 10) {
    // Copying upwards from row 1 reads each row before it is overwritten; the oldest line drops
    // out.
    for (int i = 1; i <= 9; ++i) rows[i] = rows[i + 1];
    n = 10;
  }
  rows[n] = text + "    ";
  return n;
}

}  // namespace sorveta
