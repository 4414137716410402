#pragma once

#include "rules/move.h"
#include "rules/pieces.h"

namespace sorveta {

// Whether a piece of `pieceType` (1..7) may go from one point to another by the movement rules.
// Only the geometry and the points it depends on are tested: the origin's piece, the target's
// colour, a general's or advisor's origin, facing generals (CheckGenerals) and the safety of
// one's own general are the callers'. Any other pieceType gives 0.
int IsLegalRed(const Grid& board, int fromFile, int fromRank, int toFile, int toRank,
               int pieceType);
int IsLegalBlack(const Grid& board, int fromFile, int fromRank, int toFile, int toRank,
                 int pieceType);

// The rules as the window applies them to a player's press and the computer to its candidates:
// a piece of the side to move, a target not its own, and the side's legality routine.
bool IsLegalMove(const Grid& board, const Move& move, bool red);

// Occupied points strictly between two points of one file or one rank.
int CountBetween(const Grid& board, int fromFile, int fromRank, int toFile, int toRank);

}  // namespace sorveta
