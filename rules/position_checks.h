#pragma once

#include "rules/pieces.h"

namespace sorveta {

enum GeneralsResult : int { kPlayOn = 0, kGeneralMissing = 1, kGeneralsFacing = 2 };

// 0 play on, 1 a general is missing, 2 the generals face each other on an open file.
int CheckGenerals(const Grid& board);

// Whether black may play the move at the top of its choice: the position after it repeats
// neither history grid, and the generals do not face each other. The board is put back.
int IsAcceptableMove(Grid& board, const Grid& history1, const Grid& history2, int fromFile,
                     int fromRank, int toFile, int toRank);

}  // namespace sorveta
