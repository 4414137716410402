#include "rules/legality.h"

#include <cstdlib>

namespace sorveta {
namespace {

// One rule body for both sides: black's ranks are read as 11 - r, which turns its moves into
// red's seen from the bottom of the screen.
template <bool kMirror>
struct RedView {
  const Grid& board;
  static constexpr int Rank(int r) { return kMirror ? 11 - r : r; }
  int At(int file, int rank) const { return board[file][Rank(rank)]; }
};

constexpr bool InRedPalace(int file, int rank) {
  return file >= 4 && file <= 6 && rank >= 8 && rank <= 10;
}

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
      return InRedPalace(toFile, tr) && aF + aR == 1;
    case kAdvisor:
      return InRedPalace(toFile, tr) && aF == 1 && aR == 1;
    case kElephant:
      return tr >= 6 && aF == 2 && aR == 2 && view.At(fromFile + dF / 2, fr + dR / 2) == kEmpty;
    case kHorse:
      if (aF == 2 && aR == 1) return view.At(fromFile + dF / 2, fr) == kEmpty;
      if (aF == 1 && aR == 2) return view.At(fromFile, fr + dR / 2) == kEmpty;
      return 0;
    case kChariot:
    case kCannon: {
      if ((dF == 0) == (dR == 0)) return 0;  // along one file or one rank, and not standing still
      const int between = CountBetween(board, fromFile, fromRank, toFile, toRank);
      if (type == kCannon && board[toFile][toRank] != kEmpty) return between == 1;
      return between == 0;
    }
    case kSoldier:
      if (dF == 0 && dR == -1) return 1;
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
  for (int f = fromFile + stepF, r = fromRank + stepR; f != toFile || r != toRank;
       f += stepF, r += stepR)
    count += board[f][r] != kEmpty;
  return count;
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
