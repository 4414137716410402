/*
 * Checks the clock arithmetic with worked numbers: what a move costs, when time runs out, what the
 * face shows meanwhile and who loses by it. Controls are given in seconds through a helper, while
 * clocks and spent times are in milliseconds. A clock is a pair: main time left and byoyomi
 * periods left. Time is out at exactly zero, and charging a move, asking for the time to the flag
 * and drawing the face must share that boundary.
 */
#include "rules/game_clock.h"

#include <gtest/gtest.h>

#include <optional>

#include "rules/game_end.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

constexpr Millis kSecond = 1000;

// The times are scaled from seconds, but periods is a plain count. A cap of 0 means no cap, as the
// sudden death cases show.
SideControl Control(Millis main, Millis increment = 0, Millis byoyomi = 0, int periods = 1,
                    Millis cap = 0) {
  return {main * kSecond, increment * kSecond, byoyomi * kSecond, periods, cap * kSecond};
}

// Each control's arithmetic: what a move of a given length leaves, or that the time ran out.
TEST(GameClock, MovesChargeEachControlAsItsRulesSay) {
  struct Case {
    const char* what;
    SideControl control;
    SideClock before;
    Millis spent;
    // No value means that the time ran out during the move.
    std::optional<SideClock> after;
  };
  // The increment case is 10 - 3 + 5 = 12 seconds; spending all 10 flags before the 5 could be
  // added. With three periods of 30 seconds, 45 seconds use up one and part of the second, which
  // starts afresh for the next move, leaving 2. After 89 seconds 1 is left, and at 90 none.
  const Case cases[] = {
      {"sudden death", Control(300), {300 * kSecond, 0}, 12500, SideClock{287500, 0}},
      {"sudden death, the last millisecond", Control(300), {2000, 0}, 1999, SideClock{1, 0}},
      {"sudden death runs out at zero", Control(300), {2000, 0}, 2000, std::nullopt},
      {"the increment comes after the move", Control(600, 5), {10 * kSecond, 0}, 3000,
       SideClock{12 * kSecond, 0}},
      {"no increment saves a flag", Control(600, 5), {10 * kSecond, 0}, 10 * kSecond,
       std::nullopt},
      {"main time only, byoyomi untouched", Control(300, 0, 30), {60 * kSecond, 1}, 59 * kSecond,
       SideClock{kSecond, 1}},
      {"into byoyomi within the period", Control(300, 0, 30), {10 * kSecond, 1}, 39 * kSecond,
       SideClock{0, 1}},
      {"byoyomi alone, within the period", Control(0, 0, 30), {0, 1}, 29999, SideClock{0, 1}},
      {"byoyomi alone, the period overrun", Control(0, 0, 30), {0, 1}, 30 * kSecond,
       std::nullopt},
      {"a period used up of three", Control(0, 0, 30, 3), {0, 3}, 45 * kSecond, SideClock{0, 2}},
      {"two used up of three", Control(0, 0, 30, 3), {0, 3}, 89 * kSecond, SideClock{0, 1}},
      {"the last period gone", Control(0, 0, 30, 3), {0, 3}, 90 * kSecond, std::nullopt},
      {"the cap binds in the main time", Control(600, 0, 0, 1, 60), {600 * kSecond, 0},
       60 * kSecond, std::nullopt},
      {"within the cap", Control(600, 0, 0, 1, 60), {600 * kSecond, 0}, 59 * kSecond,
       SideClock{541 * kSecond, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Charge(c.control, c.before, c.spent), c.after);
    // TimeToFlag must give the shortest losing time: for 10 seconds of main time and one period of
    // 30 it is 40, so a move of 39 survives.
    EXPECT_EQ(TimeToFlag(c.control, c.before) <= c.spent, !c.after.has_value());
  }
}

TEST(GameClock, StartingClocksGiveTheMainTimeAndEveryPeriod) {
  const TimeControl control{{Control(600, 5), Control(300, 0, 30, 3)}};
  // Control defaults to one period, yet without byoyomi time the clock starts with 0 of them.
  EXPECT_EQ(StartingClocks(control)[0], (SideClock{600 * kSecond, 0}));
  EXPECT_EQ(StartingClocks(control)[1], (SideClock{300 * kSecond, 3}));
  EXPECT_FALSE(control.Same());
  EXPECT_TRUE(TimeControl::Both(Control(60)).Same());
}

// What the face shows as a move goes on: the main time, then each period counting down afresh.
TEST(GameClock, TheFaceCountsTheMainTimeThenEachPeriod) {
  const SideControl control = Control(10, 0, 30, 2);
  const SideClock clock{10 * kSecond, 2};
  EXPECT_EQ(Face(control, clock, 0), (ClockFace{10 * kSecond, false, 2, std::nullopt, false}));
  EXPECT_EQ(Face(control, clock, 9900), (ClockFace{100, false, 2, std::nullopt, false}));
  // At the very end of the main time the face already shows a full period, not a main time of
  // zero. After 41 seconds, 10 of main time, one whole period and 1 second more are gone, so 29
  // seconds and 1 period remain.
  EXPECT_EQ(Face(control, clock, 10 * kSecond),
            (ClockFace{30 * kSecond, true, 2, std::nullopt, false}));
  EXPECT_EQ(Face(control, clock, 41 * kSecond),
            (ClockFace{29 * kSecond, true, 1, std::nullopt, false}));
  EXPECT_EQ(Face(control, clock, 70 * kSecond), (ClockFace{0, true, 0, std::nullopt, true}));

  // A cap of 20 seconds runs beside the main time: after 5 seconds, 595 are shown and 15 are left
  // for the move. At 20 the side is flagged despite 580 seconds of main time.
  const ClockFace capped = Face(Control(600, 0, 0, 1, 20), {600 * kSecond, 0}, 5 * kSecond);
  EXPECT_EQ(capped.shown, 595 * kSecond);
  EXPECT_EQ(capped.moveLeft, 15 * kSecond);
  EXPECT_TRUE(Face(Control(600, 0, 0, 1, 20), {600 * kSecond, 0}, 20 * kSecond).flagged);
}

TEST(GameClock, TheSpentTimeComesBackFromTheMainTimeShown) {
  EXPECT_EQ(SpentFromMainLeft({60 * kSecond, 1}, 45 * kSecond), 15 * kSecond);
  // Into byoyomi the period starts again: only the main time was spent for sure.
  EXPECT_EQ(SpentFromMainLeft({60 * kSecond, 1}, 0), 60 * kSecond);
  EXPECT_EQ(SpentFromMainLeft({0, 1}, 0), 0);
}

// A flag loses, except that under the Asian rules a side with nothing to mate with draws it.
TEST(GameClock, ATimeRunOutLosesUnlessTheOtherSideCannotMate) {
  // Black has a bare general, so only red can mate. The first argument of TimeRanOut is true when
  // red's time ran out: black's flag loses, red's is a draw.
  const Grid redHasAChariot = testing::ParseBoard(
      "...k.....\n.........\n.........\n.........\n.........\n"
      ".........\n.........\n.........\n....R....\n....K....\n");
  const GameEnd blackLoses{GameResult::kRedWins, EndReason::kTimeout};
  const GameEnd redLoses{GameResult::kBlackWins, EndReason::kTimeout};
  const GameEnd drawn{GameResult::kDraw, EndReason::kTimeoutDraw};
  EXPECT_EQ(TimeRanOut(false, RuleSet::kAsian, redHasAChariot), blackLoses);
  EXPECT_EQ(TimeRanOut(true, RuleSet::kAsian, redHasAChariot), drawn);
  // The game's own rules know no such draw.
  EXPECT_EQ(TimeRanOut(true, RuleSet::kTakeTheGeneral, redHasAChariot), redLoses);
}

}  // namespace
}  // namespace sorveta
