#pragma once

#include <string>

#include "record/iccs.h"
#include "record/uci.h"

namespace sorveta::testing {

// Fairy-Stockfish's form of a move: ICCS in lower case with ranks counted 1..10.
inline std::string FsfMove(const Move& m) { return UciMoveText(m, 1); }

}  // namespace sorveta::testing
