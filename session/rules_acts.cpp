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
    SetPressingSide(black ? 1 : 0);
    ShowStatus(game_.computerFirst ? texts::kWaitForRestart : texts::kYourTurnNewGame);
  }
  AfterSettingChange();
}

void GameSession::SetPressingSide(int side) {
  GameState& s = state();
  // A piece chosen for the other side is put down.
  if (s.turnSide != side && s.selFile != 0) {
    out_.ShowCell(s.selFile, s.selRank, s.board[s.selFile][s.selRank]);
    s.selFile = 0;
    s.selRank = 0;
  }
  s.turnSide = side;
}

bool GameSession::MoveAllowed(const Move& move) const {
  const bool red = state().turnSide == 0;
  return game_.rules == RuleSet::kAsian ? IsLegalUnderRules(state().board, move, red)
                                        : IsLegalMove(state().board, move, red);
}

std::optional<GameEnd> GameSession::JudgeByRules() {
  warning_ = nullptr;
  if (game_.rules != RuleSet::kAsian) return std::nullopt;
  const EnginePosition game = PositionForEngine();
  const RuleJudgement judged = JudgeGame(game.start, game.blackFirst, game.moves);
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

bool GameSession::Judging() const {
  return levelJudge_.Running() || (engineJudge_ && engineJudge_->Busy());
}

void GameSession::StopJudging() {
  levelJudge_.Stop();
  // The engine may be in its own callback here: it goes once that is over.
  if (engineJudge_) {
    engineJudge_->Stop();
    engineJudge_.release()->deleteLater();
  }
}

void GameSession::OfferDraw() {
  if (!OfferDrawOpen()) return;
  if (game_.twoPlayers) {
    // The other side answers at the same board.
    if (out_.ShowMessage(texts::kDrawQuestion, true) && OfferDrawOpen())
      EndGame({GameResult::kDraw, EndReason::kAgreed});
    return;
  }
  // The computer weighs the position: the level by its own judgement, on a thread so that the
  // window goes on; an engine playing in its place is asked for its verdict at its own limit.
  judgedGame_ = games_;
  judgedPly_ = record_.Cursor();
  out_.ShowBusy(true);
  out_.ShowStatus(texts::kDrawJudging);
  const bool computerRed = PlayerBlack();
  if (const std::optional<EngineConfig>& engine = opponent_.engine()) {
    engineJudge_ = MakeUciEngine(*engine);
    EngineCallbacks callbacks;
    callbacks.finished = [this, computerRed](const EngineReport& report) {
      DrawJudged(MoverValue({report.centipawns, report.mateIn}, computerRed));
    };
    callbacks.failed = [this](const std::string& message) {
      out_.ShowBusy(false);
      out_.ShowStatus(point().statusText);
      out_.ShowMessage(message.c_str(), false);
      out_.CommandsChanged();
    };
    engineJudge_->Go(PositionForEngine(), LimitsOf(*engine), std::move(callbacks));
  } else {
    // The player is to move: the computer's worth is the other side of the player's.
    const Grid board = state().board;
    const Level level = opponent_.level();
    levelJudge_.Start(
        [board, computerRed, level](const std::atomic<bool>& stop, const HandBack<int>::Hand&) {
          return -LevelJudgement(board, !computerRed, level, stop);
        },
        nullptr, [this](const int& worth) { DrawJudged(worth); });
  }
  out_.CommandsChanged();
}

void GameSession::DrawJudged(int computersWorth) {
  out_.ShowBusy(false);
  // The answer belongs to the position it was asked about.
  if (judgedGame_ != games_ || judgedPly_ != record_.Cursor()) return;
  if (computersWorth <= kDrawMargin) {
    EndGame({GameResult::kDraw, EndReason::kAgreed});
    return;
  }
  out_.ShowStatus(point().statusText);
  out_.ShowMessage(texts::kDrawDeclined, false);
  out_.CommandsChanged();
}

}  // namespace sorveta
