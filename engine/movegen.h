#pragma once

#include <cstdint>

#include "rules/pieces.h"

// How the pieces move, as one generator for every search and replay. It states the same rules as
// IsLegalRed and IsLegalBlack; property tests hold the three together.
namespace sorveta {

struct Move {
  std::int8_t fromFile = 0, fromRank = 0, toFile = 0, toRank = 0;
  bool operator==(const Move&) const = default;
};

// Enough for any side of at most 16 pieces: no piece has more than 17 targets.
inline constexpr int kMaxMoves = 16 * 17;

struct MoveList {
  int size = 0;
  Move moves[kMaxMoves];
};

// Every move the legality routines allow one side, onto an empty point or an enemy piece, in
// board order (file by file, rank by rank within a file). Nothing else is judged: a move may
// leave the mover's own general attacked or the generals facing. A side with more pieces than
// the list holds has its last moves dropped.
void GenerateMoves(const Grid& board, bool red, MoveList& list);

// Only the moves that take an enemy piece.
void GenerateCaptures(const Grid& board, bool red, MoveList& list);

// Whether a piece of side `red` may move onto (file, rank) by the movement rules, whatever the
// point holds.
bool Attacks(const Grid& board, bool red, int file, int rank);

// Whether side `red` can take a general of the other side with its next move.
bool CanTakeGeneral(const Grid& board, bool red);

}  // namespace sorveta
