/*
 * Turns piece codes into picture numbers by arithmetic, and board points into tile numbers by
 * table.
 */
#include "view/templates.h"

namespace sorveta {
namespace {

constexpr int kTiles[10][9] = {
    {16, 20, 20, 30, 20, 31, 20, 20, 17},  // rank 1
    {22, 15, 15, 15, 26, 15, 15, 15, 23},  //
    {22, 27, 15, 32, 15, 33, 15, 27, 23},  //
    {28, 15, 27, 15, 27, 15, 27, 15, 29},  //
    {22, 24, 24, 24, 24, 24, 24, 24, 23},  // bank above the river
    {22, 25, 25, 25, 25, 25, 25, 25, 23},  // bank below the river
    {28, 15, 27, 15, 27, 15, 27, 15, 29},  //
    {22, 27, 15, 34, 15, 35, 15, 27, 23},  //
    {22, 15, 15, 15, 26, 15, 15, 15, 23},  //
    {18, 21, 21, 36, 21, 37, 21, 21, 19},  // rank 10
};

int PieceIndex(int code) {
  if (code >= 1 && code <= 7) return code;
  // Closes the gap between the code ranges: 11 becomes 8 and 17 becomes 14.
  if (code >= 11 && code <= 17) return code - 3;
  return 0;
}

}  // namespace

int PictureOfCode(int code) { return PieceIndex(code); }

int HighlightOfCode(int code) {
  const int index = PieceIndex(code);
  // Zero is kept apart because adding 37 would yield a tile's number; code 11 gives 45.
  return index == 0 ? 0 : index + 37;
}

bool IsPiecePicture(int n) { return (n >= 1 && n <= 14) || (n >= 38 && n <= 51); }

// Both arguments count from 1 and must be in range; file 4, rank 1 reads 30.
int TileOfPoint(int file, int rank) { return kTiles[rank - 1][file - 1]; }

}  // namespace sorveta
