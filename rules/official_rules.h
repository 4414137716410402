#pragma once

#include <vector>

#include "rules/game_end.h"
#include "rules/move.h"
#include "rules/pieces.h"

// The Asian rules of xiangqi, as Fairy-Stockfish's xiangqi (with its chasing rule) plays them:
// what a move may do, and how a game ends by them. Boards are in screen points as everywhere:
// red's palace is ranks 8..10.
namespace sorveta {

// Whether `red`'s (or black's) general could be taken by a move of the other side now, or faces
// the other general on an open file. A side without a general is in check.
bool InCheck(const Grid& board, bool red);

// A move the rules allow: one IsLegalMove allows that leaves the mover's general neither
// attacked nor facing the other's.
bool IsLegalUnderRules(const Grid& board, const Move& move, bool red);

// Every move the rules allow `red` (or black), origins file by file from file 1 and rank 1,
// then targets in the same order.
std::vector<Move> RuleLegalMoves(const Grid& board, bool red);
bool HasRuleLegalMove(const Grid& board, bool red);

// Whether `red` (or black) has a piece that could ever give mate: a horse, chariot, cannon or
// soldier, judged as Fairy-Stockfish judges insufficient material. With neither side having
// one, the game is drawn.
bool CanMate(const Grid& board, bool red);

// What the rules see after a game's half-moves from `start` (black's first when blackFirst).
// The moves are taken as legal by the rules; an empty list judges the start itself.
struct RuleJudgement {
  // Over when the rules end the game at the last half-move, with the result and the reason, in
  // the order Fairy-Stockfish's result(true) decides: bare material, no move left, 50 moves,
  // repetition.
  GameEnd end;
  // How often the position on the board, with the same side to move, has stood since the last
  // capture, this time included (1: the first time).
  int occurrences = 1;
  // When the position has stood before: over the moves since it first stood, whether red's
  // (black's) moves were each a check, or each a chase. A warning for the player before the
  // third time ends the game.
  bool redChecking = false;
  bool blackChecking = false;
  bool redChasing = false;
  bool blackChasing = false;
  // Half-moves since the last capture (or the start).
  int quietHalfMoves = 0;
};
RuleJudgement JudgeGame(const Grid& start, bool blackFirst, const std::vector<Move>& moves);

}  // namespace sorveta
