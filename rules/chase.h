#pragma once

#include <bitset>

#include "rules/move.h"
#include "rules/pieces.h"

// What the Asian rules' referee sees of one position in a repetition: which pieces stand between
// a general and an attacker, whether the side to move is in check, and which of its pieces the
// last move chased. The judgement of a game (official_rules.cpp) builds on these.
namespace sorveta::chase {

// A set of board points, one bit per point: (file - 1) * 10 + rank - 1.
using Points = std::bitset<kFiles * kRanks>;

constexpr int Bit(int file, int rank) { return (file - 1) * kRanks + rank - 1; }

// Whether the general of `red` (or black) is attacked by a piece of the other side. Facing
// generals do not count here; the legal moves keep them apart.
bool GeneralAttacked(const Grid& board, bool red);

// The pieces of either colour that alone (or, before a cannon, as one of the two between) keep
// a piece of the other side from attacking the general of `red` (or black): its pinned pieces
// and the other side's pieces that would give a discovered check.
Points GeneralBlockers(const Grid& board, bool red);

// The blockers of both generals, red's first.
struct Blockers {
  Points red, black;
  const Points& Of(bool side) const { return side ? red : black; }
};

// The pieces of the side to move (`red`, or black) that the last move, `last`, chased: pieces it
// newly attacks that the mover could take with profit, those a new pin leaves without their
// protector, and those a new discovered check lets it take. `now` and `before` are the blockers
// of the position and of the one before the move.
Points Chased(const Grid& board, const Move& last, bool captured, bool red, const Blockers& now,
              const Blockers& before);

// The points of `points` as they stood before `move`: the piece on its target back on its origin.
Points BeforeMove(Points points, const Move& move);

}  // namespace sorveta::chase
