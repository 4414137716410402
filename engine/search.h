#pragma once

#include "engine/random.h"
#include "rules/game_state.h"

namespace sorveta {

// Black's look-ahead: a minimax of material to state.searchDepth plies over the live board,
// black (side 1) maximising and red (side 0) minimising, with a small random bonus for black's
// central and forward moves at level 1. The two entry points differ only in the order in which
// the pieces of the side to move are visited: files 1..9 or files 9..1, ranks 1..10 in each.
// At level 1 a black move that scores strictly above every earlier one is stored in
// compFromFile..compToRank; nothing is stored unless some move scores above -2000.
// The board is the same on return as on entry. level is 1..searchDepth.
int SearchFromLeft(GameState& state, RandomSource& random, int level, int side);
int SearchFromRight(GameState& state, RandomSource& random, int level, int side);

}  // namespace sorveta
