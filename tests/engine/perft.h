#pragma once

#include <cstdint>
#include <string_view>

#include "engine/movegen.h"
#include "record/fen.h"

namespace sorveta::testing {

// The number of lines of fully legal moves `depth` half-moves long from the position.
inline std::int64_t Perft(const Grid& board, bool red, int depth) {
  MoveList list;
  GenerateLegalMoves(board, red, list);
  if (depth == 1) return list.size;
  std::int64_t lines = 0;
  for (int i = 0; i < list.size; ++i)
    lines += Perft(After(board, list.moves[i]), !red, depth - 1);
  return lines;
}

inline std::int64_t Perft(std::string_view fen, int depth) {
  const FenPosition position = *ParseFen(fen);
  return Perft(position.board, !position.blackToMove, depth);
}

inline constexpr char kStartFen[] =
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";

}  // namespace sorveta::testing
