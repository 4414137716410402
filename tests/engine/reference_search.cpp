/*
 * Searches by plain recursion, with side 1 (black) maximising and red minimising one score kept
 * from black's point of view. Moves are made and undone on the caller's board, and level 1 also
 * stores the best move in the state. Bonus adds random variety at level 1 only, so the order in
 * which moves are visited fixes both the draws and the choice.
 */
#include "tests/engine/reference_search.h"

#include "engine/movegen.h"
#include "rules/legality.h"
#include "rules/position_checks.h"

namespace sorveta::testing {
namespace {

// The second draw happens only if the first test gave nothing and the rank rises. From file 8 to 7
// with rising rank, a first draw of 0 leads to a second, which must be 5 to score.
int Bonus(RandomSource& random, int f, int r, int tf, int tr) {
  if ((f > 5 && tf < f) || (f < 5 && tf > f)) {
    const int draw = RandomBelow(random, 6);
    if (draw >= 1 && draw <= 5) return 1;
  }
  if (tr > r && RandomBelow(random, 6) == 5) return 1;
  return 0;
}

}  // namespace

int ReferenceSearch(GameState& s, RandomSource& random, int level, int side, bool fromLeft) {
  int pieceFile[16];
  int pieceRank[16];
  int count = 0;
  // This order settles ties: the comparisons below are strict, so the first of several equal moves
  // is kept.
  for (int i = 1; i <= 9; ++i) {
    const int f = fromLeft ? i : 10 - i;
    for (int r = 1; r <= 10; ++r) {
      const int code = s.board[f][r];
      const bool mine = side == 1 ? code > 10 : code >= 1 && code <= 9;
      if (mine && count < 16) {
        pieceFile[count] = f;
        pieceRank[count] = r;
        ++count;
      }
    }
  }

  // Red starts from 0, so a position without a useful capture costs black nothing. A reply worth
  // -10000 stays below black's -2000 and so does not become the best move.
  int best = side == 1 ? -2000 : 0;
  for (int p = 0; p < count; ++p) {
    const int f = pieceFile[p];
    const int r = pieceRank[p];
    const int t = side == 1 ? s.board[f][r] - 10 : s.board[f][r];
    // Entry 0 of the row holds the step count. Types 5 and 6 name absolute squares on their own
    // lines: step 3 is file 3, step 12 is rank 3.
    for (int step = 1; step <= kStepRank[t][0]; ++step) {
      int tf;
      int tr;
      if (t == 5 || t == 6) {
        if (step <= 9) {
          tf = step;
          tr = r;
        } else {
          tf = f;
          tr = step - 9;
        }
      } else {
        tf = f + kStepFile[t][step];
        tr = side == 1 ? r - kStepRank[t][step] : r + kStepRank[t][step];
      }
      if (tf < 1 || tf > 9 || tr < 1 || tr > 10) continue;
      if (tf == f && tr == r) continue;

      const int target = s.board[tf][tr];
      if (level < s.searchDepth) {
        if (side == 1 && !(target < 10)) continue;
        if (side != 1 && !(target == 0 || target > 10)) continue;
      } else {
        // The last level weighs red's captures only. With depth 4 and black at level 1, level 4 is
        // red's.
        if (side == 1) continue;
        if (!(target > 10)) continue;
      }

      const int legal =
          side == 1 ? IsLegalBlack(s.board, f, r, tf, tr, t) : IsLegalRed(s.board, f, r, tf, tr, t);
      if (legal != 1) continue;
      if (level == 1 && IsAcceptableMove(s.board, s.history1, s.history2, f, r, tf, tr) != 1)
        continue;

      if (level < s.searchDepth) {
        const int moving = s.board[f][r];
        const int captured = s.board[tf][tr];
        s.board[f][r] = 0;
        s.board[tf][tr] = moving;
        int score = ReferenceSearch(s, random, level + 1, side == 1 ? 0 : 1, fromLeft);
        if (side == 1) {
          // Drawn after the subtree returns, and for every move searched, even one that cannot
          // become best.
          if (level == 1) score += Bonus(random, f, r, tf, tr);
          if (captured != 0 && captured < 10) score += 10 * kPieceValue[captured];
          if (score > best) {
            best = score;
            if (level == 1) {
              s.compFromFile = f;
              s.compFromRank = r;
              s.compToFile = tf;
              s.compToRank = tr;
            }
          }
        } else {
          if (captured > 10) score -= 10 * kPieceValue[captured - 10];
          if (score < best) best = score;
        }
        // The board is restored before the early returns for a taken general, so callers get it
        // back unchanged.
        s.board[f][r] = moving;
        s.board[tf][tr] = captured;
        if (captured == 1) return 10000;
        if (captured == 11) return -10000;
      } else {
        const int value = -10 * kPieceValue[target - 10];
        if (value < best) best = value;
      }
    }
  }
  return best;
}

}  // namespace sorveta::testing
