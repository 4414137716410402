#pragma once

#include <random>
#include <vector>

#include "rules/game_state.h"
#include "tests/support/moves.h"

namespace sorveta::testing {


struct PlayoutMix {
  int minPlies = 1;
  int maxPlies = 120;
  double captureBias = 0.0;  // chance of taking a piece whenever a capture exists
};

// Positions with black to move, from seeded random games that start from the start position
// with a random handicap, red first. No move that takes a general or leaves the generals facing
// is played, so every position has both generals and no facing generals.
std::vector<Grid> BlackToMovePositions(unsigned seed, int count, const PlayoutMix& mix);

// Sets history1 and history2 to positions reached by random black moves from the board, so
// that those moves are refused at the top of the search; sometimes leaves them as they are.
void SetRandomHistory(GameState& state, std::mt19937& rng);

// A state with tables filled, the given board and search depth 4.
GameState StateWithBoard(const Grid& board);

}  // namespace sorveta::testing
