#pragma once

#include "rules/pieces.h"

// How a game stands after each of its events. Every place that plays or reads moves asks here,
// so that a new way for a game to end is added once.
namespace sorveta {

enum class GameResult { kOngoing, kRedWins, kBlackWins, kDraw };

// Which rules end a game. kTakeTheGeneral, the game's own: it ends when a general is taken or
// the generals face (EndAfterMove). kAsian adds the Asian rules as Fairy-Stockfish plays
// xiangqi: only moves that keep one's general safe, no move left loses, perpetual check and
// chase lose, repetition, 50 moves without a capture and bare material draw.
enum class RuleSet { kTakeTheGeneral, kAsian };

enum class EndReason {
  kNone,            // the game goes on
  kGeneralTaken,    // the mover took the other side's general
  kGeneralsFacing,  // the mover left the generals facing on an open file, and loses
  kResigned,        // a side gave up
  // The Asian rules' ends.
  kCheckmate,       // the side to move is in check and has no legal move, and loses
  kStalemate,       // the side to move has no legal move but is not in check, and loses
  kPerpetualCheck,  // a side checked with every move of a repetition, and loses
  kPerpetualChase,  // a side chased with every move of a repetition, and loses
  kRepetition,      // a position stood a third time with neither or both perpetual: a draw
  kMoveLimit,       // 50 moves (100 half-moves) without a capture: a draw
  kBareMaterial,    // neither side has a piece that can mate: a draw
  kAgreed,          // the players agreed on a draw
  kTimeout,         // a side's time ran out, and it loses
  kTimeoutDraw,     // a side's time ran out, but under the Asian rules the other cannot mate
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

// The game when red's (redFlagged) or black's time ran out on `board`: the side loses, unless
// under the Asian rules the other side has nothing left that could ever mate (CanMate), which
// draws.
GameEnd TimeRanOut(bool redFlagged, RuleSet rules, const Grid& board);

}  // namespace sorveta
