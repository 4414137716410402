#pragma once

#include <vector>

#include "rules/pieces.h"

namespace sorveta {

// A point a piece may move to, and whether its own general is safe after the move.
struct MoveTarget {
  int file = 0;
  int rank = 0;
  // False when, after the move, the other side could take the mover's general with its next
  // move, or the two generals would face each other on an open file (which loses at once).
  // Taking the other general is always safe: it wins.
  bool safe = true;
  bool operator==(const MoveTarget&) const = default;
};

// Every point the piece on (file, rank) may move to, for the side of its colour: onto an empty
// point or an enemy piece, as IsLegalRed/IsLegalBlack allow. Listed by the move generator, in its
// order. Empty for an empty point.
std::vector<MoveTarget> MoveTargets(const Grid& board, int file, int rank);

}  // namespace sorveta
