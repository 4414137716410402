#pragma once

#include <string>

#include "record/iccs.h"

namespace sorveta::testing {

// Fairy-Stockfish's form of a move: ICCS in lower case with ranks counted 1..10.
inline std::string FsfMove(const HalfMove& m) {
  std::string text;
  for (auto [file, rank] : {std::pair{m.fromFile, m.fromRank}, std::pair{m.toFile, m.toRank}}) {
    text += static_cast<char>('a' + file - 1);
    text += std::to_string(11 - rank);
  }
  return text;
}

}  // namespace sorveta::testing
