#pragma once

#include <cstdint>

#include "rules/pieces.h"

// A move as two board points, and the one way a move is played on a board.
namespace sorveta {

struct Move {
  std::int8_t fromFile = 0, fromRank = 0, toFile = 0, toRank = 0;
  constexpr Move() = default;
  // From ints, so that points computed as ints brace-initialise a move without narrowing casts.
  constexpr Move(int fromFile, int fromRank, int toFile, int toRank)
      : fromFile(static_cast<std::int8_t>(fromFile)),
        fromRank(static_cast<std::int8_t>(fromRank)),
        toFile(static_cast<std::int8_t>(toFile)),
        toRank(static_cast<std::int8_t>(toRank)) {}
  bool operator==(const Move&) const = default;
};

// Moves the piece on the origin onto the target and returns the code it took there (kEmpty for
// none). Nothing is judged: the caller has the move from the rules or checks it.
constexpr int PlayMove(Grid& board, const Move& m) {
  const int captured = board[m.toFile][m.toRank];
  board[m.toFile][m.toRank] = board[m.fromFile][m.fromRank];
  board[m.fromFile][m.fromRank] = kEmpty;
  return captured;
}

// The board after the move, the given one left as it is.
constexpr Grid After(Grid board, const Move& m) {
  PlayMove(board, m);
  return board;
}

}  // namespace sorveta
