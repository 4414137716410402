/*
 * Plays random games to produce repeatable positions and search states for tests. Each game starts
 * from a randomly chosen handicap and alternates red and black, with PickMove choosing among the
 * filtered legal moves. One generator feeds every draw, so an added or removed draw changes the
 * later positions for the same seed.
 */
#include "tests/engine/playouts.h"

#include "rules/position_checks.h"

namespace sorveta::testing {

namespace {

Move PickMove(const Grid& board, const std::vector<Move>& moves, double captureBias,
                   std::mt19937& rng) {
  // A bias of 0 short-circuits, so no number is drawn for it. With no capture available the pick
  // falls through to the full list, which must not be empty, as size() - 1 would wrap around.
  if (captureBias > 0 && std::uniform_real_distribution<double>(0, 1)(rng) < captureBias) {
    std::vector<Move> captures;
    for (const Move& m : moves)
      if (board[m.toFile][m.toRank] != kEmpty) captures.push_back(m);
    if (!captures.empty())
      return captures[std::uniform_int_distribution<size_t>(0, captures.size() - 1)(rng)];
  }
  return moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
}

}  // namespace

// The ply count is a drawn half, doubled, plus one: the default mix draws 0 to 60 and so plays 1
// to 121 plies.
std::vector<Grid> BlackToMovePositions(unsigned seed, int count, const PlayoutMix& mix) {
  std::mt19937 rng(seed);
  std::vector<Grid> positions;
  while (static_cast<int>(positions.size()) < count) {
    Grid board{};
    PlaceStartPosition(board, static_cast<Handicap>(rng() % 3));
    // An odd number of plies, red first, leaves black to move.
    const int plies =
        std::uniform_int_distribution<int>(mix.minPlies / 2, mix.maxPlies / 2)(rng) * 2 + 1;
    bool ended = false;
    for (int ply = 0; ply < plies && !ended; ++ply) {
      // Moves that would end the game are left out, so long games stay in play; positions in
      // which a general can be taken still arise.
      std::vector<Move> moves;
      for (const Move& m : LegalMoves(board, ply % 2 == 0)) {
        Grid after = board;
        Play(after, m);
        if (CheckGenerals(after) == kPlayOn) moves.push_back(m);
      }
      if (moves.empty()) {
        ended = true;
        break;
      }
      Play(board, PickMove(board, moves, mix.captureBias, rng));
    }
    // A game that ran out of moves is dropped, and the outer loop plays another until count is
    // reached.
    if (!ended) positions.push_back(board);
  }
  return positions;
}

void SetRandomHistory(GameState& state, std::mt19937& rng) {
  const std::vector<Move> moves = LegalMoves(state.board, false);
  if (moves.empty() || rng() % 3 == 0) return;
  // The two picks are independent, so both histories can hold the same position.
  for (Grid* history : {&state.history1, &state.history2}) {
    *history = state.board;
    Play(*history, moves[rng() % moves.size()]);
  }
}

GameState StateWithBoard(const Grid& board) {
  GameState state;
  state.board = board;
  state.searchDepth = 4;
  return state;
}

}  // namespace sorveta::testing
