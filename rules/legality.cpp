/*
 * Decides whether a piece may make a move by its geometry and the points it passes. IsLegalMove
 * checks bounds and ownership, then picks the red or black entry, and both run one template that
 * differs only in how it reads ranks.
 */
#include "rules/legality.h"

#include <cstdlib>

namespace sorveta {
namespace {

// One rule body for both sides: black's ranks are read as 11 - r, which turns its moves into
// red's seen from the bottom of the screen.
template <bool kMirror>
struct RedView {
  const Grid& board;
  // Black's rank 4 reads as 7, so a black soldier stepping from 4 to 5 goes from 7 to 6, forward
  // as for red.
  static constexpr int Rank(int r) { return kMirror ? 11 - r : r; }
  int At(int file, int rank) const { return board[file][Rank(rank)]; }
};

template <bool kMirror>
int IsLegal(const Grid& board, int fromFile, int fromRank, int toFile, int toRank, int type) {
  const RedView<kMirror> view{board};
  const int fr = view.Rank(fromRank);
  const int tr = view.Rank(toRank);
  const int dF = toFile - fromFile;
  const int dR = tr - fr;
  const int aF = std::abs(dF);
  const int aR = std::abs(dR);
  switch (type) {
    case kGeneral:
      // The ranks are already mirrored, so red's palace is the right one to ask about for either
      // side.
      return InPalace(true, toFile, tr) && aF + aR == 1;
    case kAdvisor:
      return InPalace(true, toFile, tr) && aF == 1 && aR == 1;
    case kElephant:
      // Rank 6 is the last before the river, and the midpoint must be empty: from (3,10) to (5,8)
      // that is (4,9).
      return tr >= 6 && aF == 2 && aR == 2 && view.At(fromFile + dF / 2, fr + dR / 2) == kEmpty;
    case kHorse:
      if (aF == 2 && aR == 1) return view.At(fromFile + dF / 2, fr) == kEmpty;
      // The blocking point lies next to the origin along the longer leg: from (2,10) to (3,8) it
      // is (2,9).
      if (aF == 1 && aR == 2) return view.At(fromFile, fr + dR / 2) == kEmpty;
      return 0;
    case kChariot:
    case kCannon: {
      if ((dF == 0) == (dR == 0)) return 0;  // along one file or one rank, and not standing still
      // Real ranks are used here, as mirroring would not change how many pieces stand between.
      const int between = CountBetween(board, fromFile, fromRank, toFile, toRank);
      if (type == kCannon && board[toFile][toRank] != kEmpty) return between == 1;
      return between == 0;
    }
    case kSoldier:
      if (dF == 0 && dR == -1) return 1;
      // Sideways steps need the soldier to be across the river already; the rank does not change,
      // so the target's rank tells.
      return tr <= 5 && dR == 0 && aF == 1;
    default:
      return 0;
  }
}

}  // namespace

int CountBetween(const Grid& board, int fromFile, int fromRank, int toFile, int toRank) {
  const int stepF = (toFile > fromFile) - (toFile < fromFile);
  const int stepR = (toRank > fromRank) - (toRank < fromRank);
  int count = 0;
  // The walk ends only on meeting the target, so the points must share a line; equal points give 0
  // at once.
  for (int f = fromFile + stepF, r = fromRank + stepR; f != toFile || r != toRank;
       f += stepF, r += stepR)
    count += board[f][r] != kEmpty;
  return count;
}

bool IsLegalMove(const Grid& board, const Move& m, bool red) {
  // This comes first because the board is indexed with these points right after.
  if (!OnBoard(m.fromFile, m.fromRank) || !OnBoard(m.toFile, m.toRank)) return false;
  const int code = board[m.fromFile][m.fromRank];
  const int target = board[m.toFile][m.toRank];
  if (!IsOwn(code, red)) return false;
  if (red ? IsRed(target) : IsBlack(target)) return false;
  return (red ? IsLegalRed(board, m.fromFile, m.fromRank, m.toFile, m.toRank, TypeOf(code))
              : IsLegalBlack(board, m.fromFile, m.fromRank, m.toFile, m.toRank, TypeOf(code))) != 0;
}

int IsLegalRed(const Grid& board, int fromFile, int fromRank, int toFile, int toRank,
               int pieceType) {
  return IsLegal<false>(board, fromFile, fromRank, toFile, toRank, pieceType);
}

int IsLegalBlack(const Grid& board, int fromFile, int fromRank, int toFile, int toRank,
                 int pieceType) {
  return IsLegal<true>(board, fromFile, fromRank, toFile, toRank, pieceType);
}

}  // namespace sorveta
