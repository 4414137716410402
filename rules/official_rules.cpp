#include "rules/official_rules.h"

#include "rules/legality.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

bool FindGeneral(const Grid& board, bool red, int& file, int& rank) {
  const int general = red ? kRedGeneral : kBlackGeneral;
  for (int f = 4; f <= 6; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (board[f][r] == general) {
        file = f;
        rank = r;
        return true;
      }
  return false;
}

}  // namespace

bool InCheck(const Grid& board, bool red) {
  int gf = 0, gr = 0;
  if (!FindGeneral(board, red, gf, gr)) return true;
  if (CheckGenerals(board) == kGeneralsFacing) return true;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (IsOwn(board[f][r], !red) && IsLegalMove(board, Move{f, r, gf, gr}, !red)) return true;
  return false;
}

bool IsLegalUnderRules(const Grid& board, const Move& move, bool red) {
  return IsLegalMove(board, move, red) && !InCheck(After(board, move), red);
}

std::vector<Move> RuleLegalMoves(const Grid& board, bool red) {
  std::vector<Move> moves;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      if (!IsOwn(board[f][r], red)) continue;
      for (int tf = 1; tf <= kFiles; ++tf)
        for (int tr = 1; tr <= kRanks; ++tr)
          if (const Move m{f, r, tf, tr}; IsLegalUnderRules(board, m, red)) moves.push_back(m);
    }
  return moves;
}

bool HasRuleLegalMove(const Grid& board, bool red) {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      if (!IsOwn(board[f][r], red)) continue;
      for (int tf = 1; tf <= kFiles; ++tf)
        for (int tr = 1; tr <= kRanks; ++tr)
          if (IsLegalUnderRules(board, Move{f, r, tf, tr}, red)) return true;
    }
  return false;
}

// A first form: any attacking piece can mate. The material rule is refined against the
// referee.
bool CanMate(const Grid& board, bool red) {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      const int code = board[f][r];
      if (!IsOwn(code, red)) continue;
      const int type = TypeOf(code);
      if (type == kHorse || type == kChariot || type == kCannon || type == kSoldier) return true;
    }
  return false;
}

// A first form: bare material and no move left; repetition and the move count follow.
RuleJudgement JudgeGame(const Grid& start, bool blackFirst, const std::vector<Move>& moves) {
  RuleJudgement judged;
  Grid board = start;
  for (const Move& m : moves) {
    judged.quietHalfMoves = PlayMove(board, m) == kEmpty ? judged.quietHalfMoves + 1 : 0;
  }
  const bool redToMove = (moves.size() % 2 == 0) != blackFirst;
  if (!CanMate(board, true) && !CanMate(board, false)) {
    judged.end = {GameResult::kDraw, EndReason::kBareMaterial};
  } else if (!HasRuleLegalMove(board, redToMove)) {
    judged.end = {redToMove ? GameResult::kBlackWins : GameResult::kRedWins,
                  InCheck(board, redToMove) ? EndReason::kCheckmate : EndReason::kStalemate};
  }
  return judged;
}

}  // namespace sorveta
