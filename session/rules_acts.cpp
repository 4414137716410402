// GameSession under the rules chosen: the Asian rules' judgement after every half-move, the
// player's colour, and the draw offer.
#include <QTimer>

#include "rules/official_rules.h"
#include "session/game_session.h"
#include "session/texts.h"

namespace sorveta {
namespace {

// The computer takes a draw when it judges the position no better than this for itself, in
// hundredths of a soldier: level, or worse.
constexpr int kDrawMargin = 30;

// How long the computer weighs a draw offer.
constexpr int kJudgeMillis = 1000;

}  // namespace

void GameSession::ChooseRules(RuleSet rules) {
  conditions_.rules = rules;
  if (ModeOpen() && !TimerRunning()) game_.rules = rules;
  out_.CommandsChanged();
}

void GameSession::ChoosePlayerBlack(bool black) {
  if (conditions_.playerBlack == black) return;
  conditions_.playerBlack = black;
  // The game in progress changes sides only before its first move, and not while the computer
  // is making it.
  if (!ModeOpen() || TimerRunning()) {
    out_.CommandsChanged();
    return;
  }
  game_.playerBlack = black;
  if (!game_.twoPlayers) {
    state().turnSide = black ? 1 : 0;
    ShowStatus(game_.computerFirst ? texts::kWaitForRestart : texts::kYourTurnNewGame);
  }
  AfterSettingChange();
}

bool GameSession::MoveAllowed(const Move& move) const {
  const bool red = state().turnSide == 0;
  return game_.rules == RuleSet::kAsian ? IsLegalUnderRules(state().board, move, red)
                                        : IsLegalMove(state().board, move, red);
}

std::optional<GameEnd> GameSession::JudgeByRules() {
  warning_ = nullptr;
  if (game_.rules != RuleSet::kAsian) return std::nullopt;
  std::vector<Move> moves;
  moves.reserve(record_.Cursor());
  for (int k = 0; k < record_.Cursor(); ++k) moves.push_back(record_.Moves()[k].move);
  const RuleJudgement judged = JudgeGame(record_.Start().board, record_.Start().blackFirst, moves);
  if (judged.end.Over()) return judged.end;
  if (judged.occurrences >= 2) {
    if (judged.redChecking || judged.blackChecking)
      warning_ = texts::kPerpetualCheckWarning;
    else if (judged.redChasing || judged.blackChasing)
      warning_ = texts::kPerpetualChaseWarning;
    else
      warning_ = texts::kSecondOccurrence;
  }
  return std::nullopt;
}

void GameSession::ShowTurnStatus() {
  // The warning stands in the status row for this turn only: the point keeps its own text.
  out_.ShowStatus(warning_ ? warning_ : point().statusText);
}

bool GameSession::OfferDrawOpen() const {
  return game_.rules == RuleSet::kAsian && Phase() == TurnPhase::kByHand && record_.Cursor() > 0;
}

bool GameSession::Judging() const { return judge_ && judge_->Busy(); }

void GameSession::OfferDraw() {
  if (!OfferDrawOpen()) return;
  if (game_.twoPlayers) {
    // The other side answers at the same board.
    if (out_.ShowMessage(texts::kDrawQuestion, true) && OfferDrawOpen())
      EndGame({GameResult::kDraw, EndReason::kAgreed});
    return;
  }
  // The computer weighs the position as it would for its own move: the level, or the engine
  // playing in its place, asked for its verdict.
  EngineLimits limits;
  limits.millis = kJudgeMillis;
  if (const std::optional<EngineConfig>& engine = opponent_.engine()) {
    judge_ = MakeUciEngine(*engine);
    limits = LimitsOf(*engine);
  } else {
    judge_ = MakeBuiltInEngine(opponent_.level());
  }
  judgedGame_ = games_;
  judgedPly_ = record_.Cursor();
  const EnginePosition position = PositionForEngine();
  EngineCallbacks callbacks;
  callbacks.finished = [this](const EngineReport& report) { DrawJudged(report); };
  callbacks.failed = [this](const std::string& message) {
    out_.ShowBusy(false);
    out_.ShowMessage(message.c_str(), false);
    out_.CommandsChanged();
  };
  out_.ShowBusy(true);
  out_.ShowStatus(texts::kDrawJudging);
  judge_->Go(position, limits, std::move(callbacks));
  out_.CommandsChanged();
}

void GameSession::DrawJudged(const EngineReport& report) {
  out_.ShowBusy(false);
  // The answer belongs to the position it was asked about.
  if (judgedGame_ != games_ || judgedPly_ != record_.Cursor()) return;
  const PositionEval verdict{report.centipawns, report.mateIn};
  if (MoverValue(verdict, PlayerBlack()) <= kDrawMargin) {
    EndGame({GameResult::kDraw, EndReason::kAgreed});
    return;
  }
  out_.ShowStatus(point().statusText);
  out_.ShowMessage(texts::kDrawDeclined, false);
  out_.CommandsChanged();
}

}  // namespace sorveta
