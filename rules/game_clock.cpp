/*
 * Works out what a move costs a side's clock, from the numbers passed in and with no stored state.
 * TimeToFlag sets the limit for one move, Charge tests it before taking a finished move off the
 * clock, and Face splits a running move's time the same way for display.
 */
#include "rules/game_clock.h"

#include <algorithm>

namespace sorveta {

SideClock StartingClock(const SideControl& control) {
  return {control.main, control.byoyomi > 0 ? std::max(1, control.periods) : 0};
}

ClockReading StartingClocks(const TimeControl& control) {
  return {StartingClock(control.sides[0]), StartingClock(control.sides[1])};
}

Millis TimeToFlag(const SideControl& control, const SideClock& clock) {
  Millis left = std::max<Millis>(0, clock.main);
  if (control.byoyomi > 0) left += control.byoyomi * std::max(0, clock.periods);
  if (control.moveCap > 0) left = std::min(left, control.moveCap);
  return left;
}

std::optional<SideClock> Charge(const SideControl& control, const SideClock& clock,
                                Millis spent) {
  spent = std::max<Millis>(0, spent);
  // Without byoyomi the limit is at most the main time, so this return also keeps the division
  // below from meeting a zero period.
  if (spent >= TimeToFlag(control, clock)) return std::nullopt;
  SideClock after = clock;
  if (spent < clock.main) {
    after.main = clock.main - spent;
  } else {
    // Into byoyomi: each whole period the move took is used up; the one it ended in starts
    // afresh with the next move.
    const Millis over = spent - std::max<Millis>(0, clock.main);
    after.main = 0;
    // With main 5000, byoyomi 30000 and 3 periods, a move of 70000 is 65000 over: two periods go
    // and one is left.
    after.periods = clock.periods - static_cast<int>(over / control.byoyomi);
  }
  after.main += control.increment;
  return after;
}

ClockFace Face(const SideControl& control, const SideClock& clock, Millis spent) {
  spent = std::max<Millis>(0, spent);
  ClockFace face;
  const Millis toFlag = TimeToFlag(control, clock);
  face.flagged = spent >= toFlag;
  if (control.moveCap > 0) face.moveLeft = std::max<Millis>(0, control.moveCap - spent);
  // A control without byoyomi stays here even when flagged, since the division below needs a
  // period above zero.
  if (spent < clock.main || control.byoyomi <= 0) {
    face.shown = std::max<Millis>(0, clock.main - spent);
    face.periods = clock.periods;
    return face;
  }
  const Millis over = spent - std::max<Millis>(0, clock.main);
  const int used = static_cast<int>(over / control.byoyomi);
  face.byoyomi = true;
  face.periods = std::max(0, clock.periods - used);
  // 65000 over with periods of 30000 shows 25000; exactly 60000 over shows the next period in
  // full, if one is left.
  face.shown = face.periods > 0 ? control.byoyomi - over % control.byoyomi : 0;
  return face;
}

Millis SpentFromMainLeft(const SideClock& clock, Millis mainLeft) {
  return std::max<Millis>(0, clock.main - std::max<Millis>(0, mainLeft));
}

}  // namespace sorveta
