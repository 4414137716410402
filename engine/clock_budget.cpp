#include <algorithm>
#include <limits>

#include "engine/level_search.h"

// How a level divides its time on the players' clock.
namespace sorveta {
namespace {

// The share of the main time left one move takes, as though 30 moves were still to come.
constexpr Millis kMovesToCome = 30;

}  // namespace

Millis ThinkingBudget(const ThinkingClock& clock) {
  const int side = clock.redToMove ? 0 : 1;
  const SideControl& control = clock.control.sides[side];
  const SideClock& own = clock.clocks[side];
  const Millis spent = std::max<Millis>(0, clock.spent);
  const Millis overhead = std::max<Millis>(0, clock.overhead);
  const Millis mainLeft = std::max<Millis>(0, own.main - spent);

  Millis want = mainLeft / kMovesToCome + control.increment * 3 / 4;
  // Without byoyomi a move leaves a fifth of the main time, so the next ones keep some.
  Millis soft = mainLeft * 4 / 5;
  if (control.byoyomi > 0 && own.periods > 0) {
    // The period under way: whole with the move while the main time lasts, else what is left of
    // it. Ending the move inside it keeps every period, so the level stays within it, less a
    // tenth for what the search cannot see of the time (its thread, the hand-back).
    const Millis over = std::max<Millis>(0, spent - std::max<Millis>(0, own.main));
    const Millis periodLeft = control.byoyomi - over % control.byoyomi;
    want += periodLeft - control.byoyomi / 10;
    soft = mainLeft + periodLeft - control.byoyomi / 10;
  }
  const Millis hard = TimeToFlag(control, own) - spent - overhead;
  return std::max<Millis>(1, std::min({want, soft, hard}));
}

SearchLimits ClockLimits(Level level, const ThinkingClock& clock) {
  SearchLimits limits = LevelLimits(level, true);
  // 上級's node budget would cut a long think short: on the clock, time alone bounds it.
  if (level == Level::kAdvanced) limits.nodes = 0;
  limits.millis =
      static_cast<int>(std::min<Millis>(ThinkingBudget(clock), std::numeric_limits<int>::max()));
  // The time runs from the asking: a thread's start and the rules' judging count against it.
  limits.since = SteadyMillis();
  return limits;
}

}  // namespace sorveta
