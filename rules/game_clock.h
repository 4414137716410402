#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The players' clocks: what a time control gives each side and what a move does to its clock.
// Plain arithmetic on milliseconds; whoever measures the time (the session, a match) asks here.
namespace sorveta {

using Millis = std::int64_t;

// One side's time control. Sudden death is main time alone; Fischer adds `increment` after each
// of the side's moves; byoyomi gives, once the main time is gone, `byoyomi` for every move, with
// `periods` of them: a move that takes longer than one uses it up, and the side whose last one
// runs out loses. `moveCap`, when set, bounds every move, in the main time too.
struct SideControl {
  Millis main = 0;
  Millis increment = 0;
  Millis byoyomi = 0;
  int periods = 1;
  Millis moveCap = 0;  // 0: none
  bool operator==(const SideControl&) const = default;
};

// Red's control and black's: the same for a game on equal terms, different for a handicap by time.
struct TimeControl {
  std::array<SideControl, 2> sides;  // [0] red, [1] black
  static TimeControl Both(const SideControl& side) { return {{side, side}}; }
  bool Same() const { return sides[0] == sides[1]; }
  bool operator==(const TimeControl&) const = default;
};

// One side's clock while it does not run: the main time left and the byoyomi periods left.
struct SideClock {
  Millis main = 0;
  int periods = 0;
  bool operator==(const SideClock&) const = default;
};
using ClockReading = std::array<SideClock, 2>;  // [0] red, [1] black

// Both clocks before the first move.
ClockReading StartingClocks(const TimeControl& control);
SideClock StartingClock(const SideControl& control);

// How long the side may still spend on the move under way before its time runs out, from its
// clock as the move began: the main time and every byoyomi period left, within the move cap.
Millis TimeToFlag(const SideControl& control, const SideClock& clock);

// The clock after a move that took `spent`: the main time less it, or the periods it used up,
// the increment added. Nothing when the side's time ran out first (spent >= TimeToFlag).
std::optional<SideClock> Charge(const SideControl& control, const SideClock& clock, Millis spent);

// What a side's clock shows after `spent` on the move under way (0 for a clock that is not
// running): the main time left, or in byoyomi the current period's time left and the periods
// left; the move cap's time left beside it when there is a cap.
struct ClockFace {
  Millis shown = 0;
  bool byoyomi = false;  // the main time is gone; `shown` counts down the period
  int periods = 0;       // byoyomi periods left, the current one counted
  std::optional<Millis> moveLeft;  // within the move cap
  bool flagged = false;            // the time ran out
  bool operator==(const ClockFace&) const = default;
};
ClockFace Face(const SideControl& control, const SideClock& clock, Millis spent);

// What a running clock has spent on its move when its main time shows `mainLeft`, from its
// clock as the move began. Once the main time is gone (mainLeft 0) it is the whole main time:
// the byoyomi period under way starts again.
Millis SpentFromMainLeft(const SideClock& clock, Millis mainLeft);

// The clocks as the side to move is to think on them: a level or an outside engine divides its
// time from these.
struct ThinkingClock {
  TimeControl control;
  ClockReading clocks;    // both clocks as the move under way began
  bool redToMove = true;
  Millis spent = 0;       // spent on this move already, when its thinking starts again
  Millis overhead = 100;  // kept back for what passes outside the thinking (Move Overhead)
  bool operator==(const ThinkingClock&) const = default;
};

}  // namespace sorveta
