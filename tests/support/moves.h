#pragma once

#include <vector>

#include "rules/pieces.h"

namespace sorveta::testing {

struct Move {
  int fromFile, fromRank, toFile, toRank;
};

// Every move the rules allow one side, in board order, leaving out targets that hold the side's
// own pieces as every caller of the rules does.
std::vector<Move> LegalMoves(const Grid& board, bool red);

void Play(Grid& board, const Move& m);

}  // namespace sorveta::testing
