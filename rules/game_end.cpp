/*
 * Turns a finished move, a resignation or a flag fall into a result with its reason, judging from
 * the board and the side alone, with no game history.
 */
#include "rules/game_end.h"

#include "rules/official_rules.h"
#include "rules/position_checks.h"

namespace sorveta {

GameEnd EndAfterMove(const Grid& board, bool redMoved) {
  // Taking a general wins; leaving the generals facing loses.
  switch (CheckGenerals(board)) {
    // The win goes to the mover without looking at which general is gone.
    case kGeneralMissing:
      return {redMoved ? GameResult::kRedWins : GameResult::kBlackWins, EndReason::kGeneralTaken};
    case kGeneralsFacing:
      return {redMoved ? GameResult::kBlackWins : GameResult::kRedWins,
              EndReason::kGeneralsFacing};
    default:
      return {};
  }
}

GameEnd Resignation(bool redResigned) {
  return {redResigned ? GameResult::kBlackWins : GameResult::kRedWins, EndReason::kResigned};
}

GameEnd TimeRanOut(bool redFlagged, RuleSet rules, const Grid& board) {
  // The material test is for the opponent of the side that flagged, hence the negation.
  if (rules == RuleSet::kAsian && !CanMate(board, !redFlagged))
    return {GameResult::kDraw, EndReason::kTimeoutDraw};
  return {redFlagged ? GameResult::kBlackWins : GameResult::kRedWins, EndReason::kTimeout};
}

}  // namespace sorveta
