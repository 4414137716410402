#pragma once

#include <array>
#include <string>

#include "rules/pieces.h"

namespace sorveta {

enum class Handicap { kNone, kLeftChariot, kBothChariots };

// The one record of the game, the computer's turn and the view's texts. The window owns it;
// rules and engine are functions of it. Texts are UTF-8.
struct GameState {
  int searchDepth = 0;
  std::string statusText;
  std::array<std::string, 11> recordLines;  // [1..10], top to bottom; [0] unused
  std::array<std::string, 20> numerals;     // [1..9] full-width digits, [11..19] kanji numerals
  std::array<std::string, 20> pieceNames;   // by piece code; [8..10] the direction words
  int plyCount = 0;  // -1: the computer opens and waits for the restart command
  int cellSize = 0;
  int animTick = 0;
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
};

// Numerals and piece names; filled once when the window is created.
void FillTables(GameState& state);

// The start position with red's handicap; every other point is empty.
void PlaceStartPosition(Grid& board, Handicap handicap);

// Board and per-game fields of a new game; history, tables and texts are left alone.
void ResetGame(GameState& state, Handicap handicap);

}  // namespace sorveta
