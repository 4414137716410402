#pragma once

#include <ostream>
#include <vector>

#include "rules/game_state.h"
#include "rules/move.h"

namespace sorveta {

std::ostream& operator<<(std::ostream& out, const Move& m);

}  // namespace sorveta

namespace sorveta::testing {

using ::sorveta::Move;

// The computer's move as the state holds it, in compFromFile..compToRank.
Move StagedMove(const GameState& state);

// Every move the rules allow one side, in board order, leaving out targets that hold the side's
// own pieces as every caller of the rules does.
std::vector<Move> LegalMoves(const Grid& board, bool red);

void Play(Grid& board, const Move& m);

}  // namespace sorveta::testing
