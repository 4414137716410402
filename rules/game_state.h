#pragma once

#include "rules/move.h"
#include "rules/pieces.h"

namespace sorveta {

enum class Handicap { kNone, kLeftChariot, kBothChariots };

// The position, the turn and the computer's staged move: what the rules and the engine read and
// write. The game session owns it; what the screen shows of it lives with the view.
struct GameState {
  int searchDepth = 0;
  int plyCount = 0;  // -1: the computer opens and waits for the restart command
  int computerTurn = 0;
  Grid board{};
  Grid history1{};  // position right after the computer's latest move
  Grid history2{};  // position right after the computer's move before that
  int selFile = 0;
  int selRank = 0;
  int turnSide = 0;  // two-player play: 0 red, 1 black
  int compFromFile = 0;
  int compFromRank = 0;
  int compToFile = 0;
  int compToRank = 0;
  bool operator==(const GameState&) const = default;
};

// The start position with red's handicap; every other point is empty.
void PlaceStartPosition(Grid& board, Handicap handicap);

// Stages the computer's move without playing it, as every computer's choice is staged: the move
// kept for the two beats to show, and the position after it pushed onto the two boards the
// computer avoids making again. The half-move is counted by the choice, resigning or not.
void StageComputerMove(GameState& state, const Move& move);

// Board and per-game fields of a new game; history, tables and texts are left alone.
void ResetGame(GameState& state, Handicap handicap);

}  // namespace sorveta
