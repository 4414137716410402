/*
 * Sets up the board for a new game and records the computer's chosen move beside the position,
 * which stays unplayed until someone else moves the piece.
 */
#include "rules/game_state.h"

namespace sorveta {

void PlaceStartPosition(Grid& board, Handicap handicap) {
  board = Grid{};
  // Indexed by file, with entry 0 unused; the row is symmetric, so both sides can share it.
  static const int kBackRank[10] = {0, 5, 4, 3, 2, 1, 2, 3, 4, 5};
  for (int f = 1; f <= kFiles; ++f) {
    board[f][1] = kBackRank[f] + kBlackOffset;
    board[f][10] = kBackRank[f];
  }
  board[2][3] = kBlackCannon;
  board[8][3] = kBlackCannon;
  board[2][8] = kRedCannon;
  board[8][8] = kRedCannon;
  for (int f = 1; f <= kFiles; f += 2) {
    board[f][4] = kBlackSoldier;
    board[f][7] = kRedSoldier;
  }
  if (handicap != Handicap::kNone) board[1][10] = kEmpty;
  if (handicap == Handicap::kBothChariots) board[9][10] = kEmpty;
}

void StageComputerMove(GameState& s, const Move& m) {
  s.compFromFile = m.fromFile;
  s.compFromRank = m.fromRank;
  s.compToFile = m.toFile;
  s.compToRank = m.toRank;
  // The older board must be saved before history1 is overwritten, or both would hold the new
  // position.
  s.history2 = s.history1;
  s.history1 = After(s.board, m);
}

void ResetGame(GameState& state, Handicap handicap) {
  PlaceStartPosition(state.board, handicap);
  state.selFile = 0;
  state.selRank = 0;
  state.turnSide = 0;
  state.computerTurn = 0;
  state.plyCount = 0;
}

}  // namespace sorveta
