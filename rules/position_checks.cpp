/*
 * Scans a board for the two generals, then either classifies the position as it stands or tries a
 * move on the caller's grid, tests the outcome and takes it back.
 */
#include "rules/position_checks.h"

#include "rules/legality.h"
#include "rules/move.h"

namespace sorveta {
namespace {

struct Generals {
  int count = 0;
  int redFile = 0, redRank = 0;
  int blackFile = 0, blackRank = 0;
};

Generals FindGenerals(const Grid& board) {
  Generals g;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      if (board[f][r] == kRedGeneral) {
        ++g.count;
        g.redFile = f;
        g.redRank = r;
      } else if (board[f][r] == kBlackGeneral) {
        ++g.count;
        g.blackFile = f;
        g.blackRank = r;
      }
    }
  return g;
}

// Both generals on one file with nothing between them.
bool Facing(const Grid& board, const Generals& g) {
  // Callers rule out a missing general first, since two absent ones would match on file 0.
  return g.redFile == g.blackFile &&
         CountBetween(board, g.blackFile, g.blackRank, g.redFile, g.redRank) == 0;
}

}  // namespace

int CheckGenerals(const Grid& board) {
  const Generals g = FindGenerals(board);
  // Two red generals also give a count of 2, so the files are tested too; three generals end up
  // here as well.
  if (g.count != 2 || g.redFile == 0 || g.blackFile == 0) return kGeneralMissing;
  return Facing(board, g) ? kGeneralsFacing : kPlayOn;
}

int IsAcceptableMove(Grid& board, const Grid& history1, const Grid& history2, int fromFile,
                     int fromRank, int toFile, int toRank) {
  const int moving = board[fromFile][fromRank];
  const int captured = PlayMove(board, {fromFile, fromRank, toFile, toRank});

  int result = 1;
  if (SamePosition(board, history1) || SamePosition(board, history2)) {
    result = 0;
  } else {
    const Generals g = FindGenerals(board);
    // With a general missing there is no file to face along; no caller produces that case.
    if (g.redFile != 0 && g.blackFile != 0 && Facing(board, g)) result = 0;
  }

  // The trial changed the caller's own grid, so both points are restored whether the move passed
  // or not.
  board[fromFile][fromRank] = moving;
  board[toFile][toRank] = captured;
  return result;
}

}  // namespace sorveta
