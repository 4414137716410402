#include <QTimer>
#include <algorithm>

#include "engine/level_search.h"
#include "record/clock_text.h"
#include "session/game_session.h"
#include "session/texts.h"

// The players' clocks: the time control chosen, the clock of the side to move, the pause.
namespace sorveta {
namespace {

// The byoyomi's last seconds that sound a tone, the last first.
constexpr int kToneSeconds[] = {1, 2, 3, 5, 10};
constexpr int kNoTone = 11;

}  // namespace

TimeSource& SteadyTime() {
  // The clock the searches' time limits read too.
  struct Steady final : TimeSource {
    Millis Now() const override { return SteadyMillis(); }
  };
  static Steady steady;
  return steady;
}

int GameSession::SideToMove() const {
  return RedMovesAt(record_.Start(), record_.Cursor()) ? 0 : 1;
}

GameSession::MoverClock GameSession::Mover() const {
  const int side = SideToMove();
  return {side, record_.Control()->sides[side], (*record_.ClocksAt(record_.Cursor()))[side]};
}

Millis GameSession::SpentNow() const {
  return carried_ + (runningSince_ ? std::max<Millis>(0, time_.Now() - *runningSince_) : 0);
}

void GameSession::ChooseTimeControl(const std::optional<TimeControl>& control) {
  conditions_.timeControl = control;
  // The game in progress takes it while no move has been made.
  if (setup_ || record_.Cursor() > 0 || state().plyCount > 0 || TimerRunning()) return;
  record_.SetTimeControl(control);
  ResetClock();
  out_.CommandsChanged();
}

void GameSession::ResetClock() {
  runningSince_.reset();
  carried_ = 0;
  stagedSpent_.reset();
  toneSecond_ = kNoTone;
  if (!Timed()) paused_ = false;
  StartClockIfDue();
  ShowClocks();
}

void GameSession::StartClockIfDue() {
  if (paused_ || setup_ || over_) return;
  // A side by hand may move now; the computer's clock starts with its thinking.
  if (Phase() == TurnPhase::kByHand) StartClock();
}

void GameSession::StartClock() {
  if (!Timed() || runningSince_) return;
  runningSince_ = time_.Now();
  ScheduleTick();
}

void GameSession::StopClock() {
  runningSince_.reset();
  carried_ = 0;
  ClockTimer->stop();
}

void GameSession::HoldClock() {
  if (!runningSince_) return;
  carried_ = SpentNow();
  runningSince_.reset();
  ClockTimer->stop();
}

void GameSession::ChargeMove(Millis spent) {
  StopClock();
  stagedSpent_.reset();
  toneSecond_ = kNoTone;
  if (!Timed() || record_.Cursor() == 0) return;
  const int k = record_.Cursor() - 1;
  const int side = RedMovesAt(record_.Start(), k) ? 0 : 1;
  const SideClock before = (*record_.ClocksAt(k))[side];
  const SideControl& control = record_.Control()->sides[side];
  // A move made as the time ran out (the tick not yet come) leaves nothing on the clock.
  const SideClock after = Charge(control, before, spent).value_or(SideClock{});
  MoveNotes notes = record_.Tree().Node(record_.CurrentNode()).notes;
  notes.clock = after.main;
  notes.spent = spent;
  record_.SetNotes(record_.CurrentNode(), std::move(notes));
}

bool GameSession::FlagIfOut() {
  if (!Timed() || !runningSince_) return false;
  const MoverClock mover = Mover();
  if (SpentNow() < TimeToFlag(mover.control, mover.clock)) return false;
  StopClock();
  Stop();
  out_.ShowBusy(false);
  EndGame(TimeRanOut(mover.side == 0, game_.rules, state().board));
  return true;
}

std::optional<ThinkingClock> GameSession::ComputerClock() const {
  if (!Timed()) return std::nullopt;
  ThinkingClock clock;
  clock.control = *record_.Control();
  clock.clocks = *record_.ClocksAt(record_.Cursor());
  clock.redToMove = SideToMove() == 0;
  clock.spent = SpentNow();
  clock.overhead = moveOverhead_;
  return clock;
}

std::optional<ClockView> GameSession::Clocks() const {
  if (!Timed()) return std::nullopt;
  ClockView view;
  view.control = *record_.Control();
  view.paused = paused_;
  const ClockReading clocks = *record_.ClocksAt(record_.Cursor());
  const int moving = SideToMove();
  for (int side = 0; side < 2; ++side) {
    // The computer's chosen move on its beats shows the time it took.
    Millis spent = 0;
    if (side == moving) spent = stagedSpent_ ? *stagedSpent_ : SpentNow();
    view.faces[side] = Face(view.control.sides[side], clocks[side], spent);
  }
  if (runningSince_) view.running = moving;
  return view;
}

void GameSession::ShowClocks() { out_.ShowClocks(Clocks()); }

void GameSession::ScheduleTick() {
  if (!runningSince_ || !Timed()) {
    ClockTimer->stop();
    return;
  }
  const auto [side, control, clock] = Mover();
  const Millis spent = SpentNow();
  // The next tick comes when the figure shown next changes (every tenth), or the time runs out.
  const ClockFace face = Face(control, clock, spent);
  Millis next = face.shown % 100;
  if (next == 0) next = 100;
  if (face.moveLeft && *face.moveLeft % 100 != 0) next = std::min(next, *face.moveLeft % 100);
  next = std::clamp<Millis>(std::min(next, TimeToFlag(control, clock) - spent), 1, 100);
  ClockTimer->setTimerType(Qt::PreciseTimer);
  ClockTimer->start(static_cast<int>(next));
}

void GameSession::ClockTick() {
  if (!Timed() || !runningSince_) return;
  if (FlagIfOut()) return;
  const std::optional<ClockView> view = Clocks();
  const ClockFace& face = view->faces[SideToMove()];
  if (face.byoyomi) {
    // A new period counts down from the top again.
    if (face.shown > toneSecond_ * Millis{1000}) toneSecond_ = kNoTone;
    for (int second : kToneSeconds) {
      if (face.shown > second * Millis{1000}) continue;
      if (second < toneSecond_) {
        toneSecond_ = second;
        PlaySound(texts::kByoyomiSound);
      }
      break;
    }
  }
  out_.ShowClocks(view);
  ScheduleTick();
}

bool GameSession::PauseOpen() const {
  return Timed() && !setup_ && !over_ && state().plyCount >= 0;
}

void GameSession::SetPaused(bool paused) {
  if (paused == paused_ || (paused && !PauseOpen())) return;
  paused_ = paused;
  if (paused) {
    HoldClock();
    // The computer thinks again from the same position when play resumes.
    if (Thinking()) {
      opponent_.Stop();
      out_.ShowBusy(false);
    }
    out_.ShowStatus(texts::kPausedStatus);
    // The time spent on the move is kept with the game, in case it is not resumed here.
    Autosave();
  } else {
    out_.ShowStatus(point().statusText);
    // The computer's turn goes on from its beat before the thinking.
    if (state().computerTurn != 0 && !Timer1->isActive() && !Timer2->isActive() && !Thinking())
      Timer2->start();
    else
      StartClockIfDue();
  }
  ShowClocks();
  out_.CommandsChanged();
}

QString GameSession::RunningClockTag(bool evenRunning) const {
  if (!Timed()) return {};
  const Millis spent = SpentNow();
  if (spent <= 0 || (runningSince_ && !evenRunning)) return {};
  const MoverClock mover = Mover();
  const ClockFace face = Face(mover.control, mover.clock, spent);
  return QString::fromStdString(
      RunningClockText({mover.side == 0, face.byoyomi ? Millis{0} : face.shown}));
}

}  // namespace sorveta
