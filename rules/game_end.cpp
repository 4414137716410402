#include "rules/game_end.h"

#include "rules/position_checks.h"

namespace sorveta {

GameEnd EndAfterMove(const Grid& board, bool redMoved) {
  // Taking a general wins; leaving the generals facing loses.
  switch (CheckGenerals(board)) {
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

}  // namespace sorveta
