#pragma once

#include <random>
#include <vector>

#include "rules/game_state.h"
#include "rules/pieces.h"
#include "rules/position_checks.h"
#include "tests/support/moves.h"

namespace sorveta::testing {

// Every position of one random game, red first, from the start position with a handicap chosen
// by the seed, until a general is taken, the generals face each other, a side has no move or
// maxPlies have been played.
inline std::vector<Grid> RandomPlayout(unsigned seed, int maxPlies) {
  std::mt19937 rng(seed);
  Grid board{};
  PlaceStartPosition(board, static_cast<Handicap>(seed % 3));
  std::vector<Grid> positions{board};
  for (int ply = 0; ply < maxPlies && CheckGenerals(board) == kPlayOn; ++ply) {
    const std::vector<Move> moves = LegalMoves(board, ply % 2 == 0);
    if (moves.empty()) break;
    Play(board, moves[rng() % moves.size()]);
    positions.push_back(board);
  }
  return positions;
}

// The positions that the property tests run over; built once per test program.
inline const std::vector<Grid>& PlayoutPositions() {
  static const std::vector<Grid> positions = [] {
    std::vector<Grid> all;
    for (unsigned seed = 1; seed <= 6; ++seed) {
      const std::vector<Grid> game = RandomPlayout(seed, 100);
      all.insert(all.end(), game.begin(), game.end());
    }
    return all;
  }();
  return positions;
}

// The board seen from the other side: ranks turned over and colours swapped.
inline Grid Mirrored(const Grid& board) {
  Grid mirrored{};
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      const int code = board[f][kRanks + 1 - r];
      mirrored[f][r] = code == kEmpty ? kEmpty : IsBlack(code) ? code - kBlackOffset
                                                               : code + kBlackOffset;
    }
  return mirrored;
}

}  // namespace sorveta::testing
