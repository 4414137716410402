#include "rules/official_rules.h"
#include "session/game_session.h"

namespace sorveta {

void GameSession::ChooseRules(RuleSet rules) {
  conditions_.rules = rules;
  if (ModeOpen() && state().plyCount <= 0 && !TimerRunning()) game_.rules = rules;
  out_.CommandsChanged();
}

void GameSession::ChoosePlayerBlack(bool black) {
  conditions_.playerBlack = black;
  if (ModeOpen() && state().plyCount <= 0 && !TimerRunning()) game_.playerBlack = black;
  out_.CommandsChanged();
}

bool GameSession::MoveAllowed(const Move& move) const {
  const bool red = state().turnSide == 0;
  return game_.rules == RuleSet::kAsian ? IsLegalUnderRules(state().board, move, red)
                                        : IsLegalMove(state().board, move, red);
}

bool GameSession::OfferDrawOpen() const { return false; }

void GameSession::OfferDraw() {}

}  // namespace sorveta
