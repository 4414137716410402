#pragma once

#include <optional>

#include "rules/pieces.h"

// Whether a position set up by hand (or pasted as FEN) can be played from. Whether a general can
// be taken is asked of the move predicates in rules/legality, so the check stays in rules/ and
// needs nothing from the engine.
namespace sorveta {

enum class SetupFault {
  kNoGeneral,             // the side has no general; the point is (0, 0)
  kExtraGeneral,          // the side's second general in reading order
  kGeneralOutsidePalace,  // a general outside its own palace
  kAdvisorOffPoint,       // an advisor on none of its own palace's five points
  kElephantOffPoint,      // an elephant on none of its own side's seven points
  // A soldier behind its side's start rank, or on its own side of the river on a file no
  // soldier starts on: it cannot move sideways before crossing, so it could never stand there.
  kSoldierBehindStart,
  kTooMany,                // the first piece beyond its side's number of that kind
  kGeneralsFacing,         // the point of the general of the side not to move
  kSideNotToMoveInCheck,   // the point of the general the side to move could take now
};

struct SetupProblem {
  SetupFault fault;
  int file = 0;
  int rank = 0;
  int code = 0;  // the piece on the point; for kNoGeneral the missing general's code
  friend bool operator==(const SetupProblem&, const SetupProblem&) = default;
};

// The first fault of a position, so a player fixes one thing at a time and always sees the same
// one first. The checks run in this order:
//   1. a general missing: red's, then black's;
//   2. a second general: red's, then black's;
//   3. each piece's own point, in reading order (rank 1 to 10, file 1 to 9 within a rank):
//      generals in their palace, advisors and elephants on their points, soldiers not behind
//      their start;
//   4. too many of a kind, in reading order, the piece beyond the count being named;
//   5. the generals facing each other;
//   6. the general of the side not to move attacked by a piece of the side to move.
// Nothing when the position can be played.
std::optional<SetupProblem> CheckSetup(const Grid& board, bool blackToMove);

// The start of a game read from a file: CheckSetup's faults, except that the side to move may
// take a general at once. Records hold such games (one that ends with its first move), and the
// set-up board refuses them only because a game begun there would have nothing to play.
std::optional<SetupProblem> CheckRecordStart(const Grid& board, bool blackToMove);

}  // namespace sorveta
