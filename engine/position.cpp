/*
 * Keeps the key, the piece-square sum and the generals' points in step with the grid by changing
 * only what a move touches; the constructor works them out from scratch. Make returns the captured
 * code, which the caller must hand back to Unmake with the same move, undoing the latest move
 * first.
 */
#include "engine/position.h"

#include <array>

#include "engine/evaluation.h"
#include "rules/legality.h"

namespace sorveta {
namespace {

constexpr int kCodes = 18;

// Files and ranks count from 1, so index 0 stays zero, as does the whole table of code 0.
struct Keys {
  std::array<std::array<std::array<std::uint64_t, kRanks + 1>, kFiles + 1>, kCodes> piece{};
  std::uint64_t blackToMove = 0;
};

constexpr std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Fixed keys, so node counts and matches repeat from build to build.
constexpr Keys MakeKeys() {
  Keys keys;
  std::uint64_t state = 20240615;
  // The nesting fixes which draw each key gets; reordering the loops changes the keys.
  for (int c = 1; c < kCodes; ++c)
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r) keys.piece[c][f][r] = SplitMix(state);
  keys.blackToMove = SplitMix(state);
  return keys;
}

constexpr Keys kKeys = MakeKeys();

}  // namespace

// Must agree with the key Make maintains: one entry per piece on its point, and blackToMove mixed
// in only when black moves next.
std::uint64_t ComputeKey(const Grid& board, bool redToMove) {
  std::uint64_t key = redToMove ? 0 : kKeys.blackToMove;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (board[f][r] != kEmpty) key ^= kKeys.piece[board[f][r]][f][r];
  return key;
}

Position::Position(const Grid& board, bool redToMove) : board_(board), redToMove_(redToMove) {
  key_ = ComputeKey(board_, redToMove_);
  pieceSquare_ = sorveta::PieceSquareSum(board_);
  Locate();
}

// A general that is not found keeps file 0, which HasGeneral reads as absent.
void Position::Locate() {
  general_[0] = general_[1] = Point{};
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      if (board_[f][r] == kRedGeneral) general_[0] = {f, r};
      if (board_[f][r] == kBlackGeneral) general_[1] = {f, r};
    }
}

int Position::Make(const Move& m) {
  const PieceSquareTable& table = PieceSquare();
  // Both codes are read before PlayMove changes the grid.
  const int moving = board_[m.fromFile][m.fromRank];
  const int captured = board_[m.toFile][m.toRank];
  key_ ^= kKeys.piece[moving][m.fromFile][m.fromRank] ^ kKeys.piece[moving][m.toFile][m.toRank] ^
          kKeys.blackToMove;
  // If the table gave the mover 10 on its old point and 14 on the new one, and the captured piece
  // -6 there, the sum would rise by 4 + 6 = 10.
  pieceSquare_ += table[moving][m.toFile][m.toRank] - table[moving][m.fromFile][m.fromRank];
  if (captured != kEmpty) {
    key_ ^= kKeys.piece[captured][m.toFile][m.toRank];
    pieceSquare_ -= table[captured][m.toFile][m.toRank];
    if (TypeOf(captured) == kGeneral) general_[IsRed(captured) ? 0 : 1] = Point{};
  }
  if (TypeOf(moving) == kGeneral) general_[IsRed(moving) ? 0 : 1] = {m.toFile, m.toRank};
  PlayMove(board_, m);
  redToMove_ = !redToMove_;
  return captured;
}

void Position::Unmake(const Move& m, int captured) {
  const PieceSquareTable& table = PieceSquare();
  // The mover still stands on the target here, so its code is read there before the captured one
  // is put back.
  const int moving = board_[m.toFile][m.toRank];
  // XOR is its own inverse, so the same terms as in Make restore the key.
  key_ ^= kKeys.piece[moving][m.fromFile][m.fromRank] ^ kKeys.piece[moving][m.toFile][m.toRank] ^
          kKeys.blackToMove;
  pieceSquare_ -= table[moving][m.toFile][m.toRank] - table[moving][m.fromFile][m.fromRank];
  if (captured != kEmpty) {
    key_ ^= kKeys.piece[captured][m.toFile][m.toRank];
    pieceSquare_ += table[captured][m.toFile][m.toRank];
    if (TypeOf(captured) == kGeneral) general_[IsRed(captured) ? 0 : 1] = {m.toFile, m.toRank};
  }
  if (TypeOf(moving) == kGeneral) general_[IsRed(moving) ? 0 : 1] = {m.fromFile, m.fromRank};
  board_[m.fromFile][m.fromRank] = moving;
  board_[m.toFile][m.toRank] = captured;
  redToMove_ = !redToMove_;
}

void Position::MakeNull() {
  key_ ^= kKeys.blackToMove;
  redToMove_ = !redToMove_;
}

bool Position::GeneralsFacing() const {
  // Two absent generals would both have file 0 and seem to share a file, hence the tests for 0.
  const Point& red = general_[0];
  const Point& black = general_[1];
  return red.file != 0 && black.file != 0 && red.file == black.file &&
         CountBetween(board_, red.file, red.rank, black.file, black.rank) == 0;
}

}  // namespace sorveta
