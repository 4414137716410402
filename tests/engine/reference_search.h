#pragma once

#include "engine/random.h"
#include "rules/game_state.h"

namespace sorveta::testing {

// The search written out plainly: exhaustive, no bounds, every candidate put to the legality
// routines. The engine's search must choose, score and draw exactly as this one does.
int ReferenceSearch(GameState& state, RandomSource& random, int level, int side, bool fromLeft);

}  // namespace sorveta::testing
