#pragma once

#include "engine/random.h"
#include "rules/game_state.h"

namespace sorveta {

// Black's reply, staged but not played: counts the half-move, takes the red general when it can,
// else searches four plies in a scan order drawn at random, else plays the first legal and
// acceptable move of a plain scan. On 1 the move is in compFromFile..compToRank, history2 holds
// the former history1 and history1 the position after the move; the board is unchanged.
// On 0 black has no playable move and resigns; only plyCount (and what the search leaves in
// the move fields and searchDepth) has changed.
int ChooseComputerMove(GameState& state, RandomSource& random);

// The first legal, acceptable black move with origins and targets taken file by file from
// file 1, rank 10 down to rank 1 in each file. Stores it in the move fields and returns 1, or
// returns 0 and leaves them alone.
int FindFirstPlayableMove(GameState& state);

}  // namespace sorveta
