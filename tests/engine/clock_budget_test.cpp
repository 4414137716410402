#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/level_search.h"

namespace sorveta {
namespace {

SideControl Side(Millis main, Millis increment = 0, Millis byoyomi = 0, int periods = 1,
                 Millis moveCap = 0) {
  return {main, increment, byoyomi, periods, moveCap};
}

// Red to move with both clocks as they start, unless the case sets them.
ThinkingClock Clock(const TimeControl& control) {
  ThinkingClock clock;
  clock.control = control;
  clock.clocks = StartingClocks(control);
  return clock;
}

ThinkingClock Spent(ThinkingClock clock, Millis spent, Millis overhead = 100) {
  clock.spent = spent;
  clock.overhead = overhead;
  return clock;
}

ThinkingClock MainLeft(ThinkingClock clock, Millis main) {
  clock.clocks[clock.redToMove ? 0 : 1].main = main;
  return clock;
}

ThinkingClock Black(ThinkingClock clock) {
  clock.redToMove = false;
  return clock;
}

// A thirtieth of the main time left, three quarters of the increment, the byoyomi period less a
// tenth; never more than four fifths of the main time without byoyomi, nor past the period under
// way with it, nor within the overhead of the flag or the move cap; at least 1 ms.
TEST(ClockBudget, DividesTheTimeLeft) {
  const struct Case {
    const char* what;
    ThinkingClock clock;
    Millis budget;
  } cases[] = {
      {"sudden death", Clock(TimeControl::Both(Side(60000))), 2000},
      {"Fischer", Clock(TimeControl::Both(Side(60000, 1000))), 2750},
      {"Fischer, little left: four fifths",
       MainLeft(Clock(TimeControl::Both(Side(60000, 5000))), 1000), 800},
      {"Fischer, little left, a long overhead: the flag",
       Spent(MainLeft(Clock(TimeControl::Both(Side(60000, 5000))), 1000), 0, 300), 700},
      {"main time, then byoyomi", Clock(TimeControl::Both(Side(300000, 0, 30000))), 37000},
      {"main time nearly gone, then byoyomi",
       MainLeft(Clock(TimeControl::Both(Side(300000, 0, 30000))), 2000), 27066},
      {"byoyomi alone", Clock(TimeControl::Both(Side(0, 0, 30000))), 27000},
      {"byoyomi, the move resumed", Spent(Clock(TimeControl::Both(Side(0, 0, 10000))), 4000), 5000},
      {"the second of three periods", Spent(Clock(TimeControl::Both(Side(0, 0, 10000, 3))), 12000),
       7000},
      {"a short byoyomi: within the overhead", Clock(TimeControl::Both(Side(0, 0, 1000))), 900},
      {"a byoyomi shorter than a tenth and the overhead", Clock(TimeControl::Both(Side(0, 0, 200))),
       100},
      {"a move cap", Clock(TimeControl::Both(Side(300000, 0, 0, 1, 10000))), 9900},
      {"a move cap nearly reached",
       Spent(Clock(TimeControl::Both(Side(300000, 0, 0, 1, 10000))), 9950), 1},
      {"flagged already", Spent(Clock(TimeControl::Both(Side(100))), 200), 1},
      {"no time at all", Clock(TimeControl::Both(Side(0))), 1},
      {"black's own control, a handicap", Black(Clock({{Side(600000), Side(60000)}})), 2000},
      {"red's own control, a handicap", Clock({{Side(600000), Side(60000)}}), 20000},
      {"a spent move, sudden death", Spent(Clock(TimeControl::Both(Side(60000))), 30000), 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ThinkingBudget(c.clock), c.budget);
  }
}

// 初級 and 中級 keep their node budgets and their noise within the time; 上級 searches by time
// alone; a clock of days still fits the search's milliseconds.
TEST(ClockBudget, LevelsThinkWithinIt) {
  const ThinkingClock clock = Clock(TimeControl::Both(Side(60000, 1000)));
  for (const Level level : {Level::kBeginner, Level::kIntermediate, Level::kAdvanced}) {
    SCOPED_TRACE(static_cast<int>(level));
    const SearchLimits fixed = LevelLimits(level, true);
    const SearchLimits timed = ClockLimits(level, clock);
    EXPECT_EQ(timed.millis, 2750);
    EXPECT_EQ(timed.nodes, level == Level::kAdvanced ? 0 : fixed.nodes);
    EXPECT_EQ(timed.noise, fixed.noise);
    EXPECT_EQ(timed.depth, 0);
  }
  const Millis days = Millis{3} * 365 * 24 * 3600 * 1000;
  EXPECT_EQ(ClockLimits(Level::kAdvanced, Clock(TimeControl::Both(Side(days)))).millis,
            std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace sorveta
