#pragma once

#include "rules/pieces.h"

// How a game stands after each of its events. Every place that plays or reads moves asks here,
// so that a new way for a game to end is added once.
namespace sorveta {

// kDraw is only ever claimed (read from a file or agreed); the board never decides one.
enum class GameResult { kOngoing, kRedWins, kBlackWins, kDraw };

enum class EndReason {
  kNone,            // the game goes on
  kGeneralTaken,    // the mover took the other side's general
  kGeneralsFacing,  // the mover left the generals facing on an open file, and loses
  kResigned,        // a side gave up
};

struct GameEnd {
  GameResult result = GameResult::kOngoing;
  EndReason reason = EndReason::kNone;
  bool Over() const { return reason != EndReason::kNone; }
  // Red won, when the game is over with a winner.
  bool RedWon() const { return result == GameResult::kRedWins; }
  friend bool operator==(const GameEnd&, const GameEnd&) = default;
};

// The game after a move of red's (redMoved) or black's that left `board`.
GameEnd EndAfterMove(const Grid& board, bool redMoved);

// The game after red or black resigned.
GameEnd Resignation(bool redResigned);

}  // namespace sorveta
