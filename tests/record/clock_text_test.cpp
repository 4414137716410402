#include "record/clock_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "record/pgn.h"
#include "rules/move.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

constexpr Millis kSecond = 1000;

TEST(ClockText, TimesReadAsTheyAreWritten) {
  struct Case {
    Millis time;
    const char* text;
  };
  const Case cases[] = {{0, "0:00:00"},          {9400, "0:00:09.4"}, {9499, "0:00:09.4"},
                        {595 * kSecond, "0:09:55"}, {3725 * kSecond, "1:02:05"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ClockText(c.time), c.text);
    EXPECT_EQ(ParseClockText(c.text), c.time / 100 * 100);
  }
  // Other programs' forms: minutes and seconds, seconds alone, more decimals.
  EXPECT_EQ(ParseClockText("5:00"), 300 * kSecond);
  EXPECT_EQ(ParseClockText("42"), 42 * kSecond);
  EXPECT_EQ(ParseClockText("0:00:01.25"), 1250);
  for (const char* bad : {"", ":", "1:", "a:00:00", "0:60:00", "1.5:00", "0:00:0x", "1:2:3:4"})
    EXPECT_EQ(ParseClockText(bad), std::nullopt) << bad;
}

TEST(ClockText, TimeControlsReadAsTheyAreWritten) {
  const SideControl tenPlusFive{600 * kSecond, 5 * kSecond};
  const SideControl byoyomi{300 * kSecond, 0, 30 * kSecond, 1};
  struct Case {
    const char* text;
    TimeControl control;
  };
  const Case cases[] = {
      {"300", TimeControl::Both({300 * kSecond})},
      {"600+5", TimeControl::Both(tenPlusFive)},
      {"300b30", TimeControl::Both(byoyomi)},
      {"0b30", TimeControl::Both({0, 0, 30 * kSecond, 1})},
      {"300b30x3", TimeControl::Both({300 * kSecond, 0, 30 * kSecond, 3})},
      {"900m60", TimeControl::Both({900 * kSecond, 0, 0, 1, 60 * kSecond})},
      {"0.5+0.1", TimeControl::Both({500, 100})},
      {"600+5=300b30", TimeControl{{tenPlusFive, byoyomi}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseTimeControl(c.text), c.control);
    EXPECT_EQ(TimeControlText(c.control), c.text);
  }
  EXPECT_EQ(ParseTimeControl(" 60+1 "), TimeControl::Both({60 * kSecond, kSecond}));
  // What cannot be played by: unknown, none, moves per period, nothing to play with, rubbish.
  for (const char* bad : {"?", "-", "40/9000", "*180", "0", "300b", "300b0", "300b30x0", "300m",
                          "300+", "300=", "=300", "1e3", "300 b30"})
    EXPECT_EQ(ParseTimeControl(bad), std::nullopt) << bad;
}

TEST(ClockText, TheRunningClockTagNamesItsSide) {
  EXPECT_EQ(RunningClockText({true, 571 * kSecond}), "W/0:09:31");
  EXPECT_EQ(ParseRunningClock("W/0:09:31"), (RunningClock{true, 571 * kSecond}));
  EXPECT_EQ(ParseRunningClock("R/0:09:31"), (RunningClock{true, 571 * kSecond}));
  EXPECT_EQ(ParseRunningClock("B/0:00:00"), (RunningClock{false, 0}));
  for (const char* bad : {"", "W", "W/", "X/0:01:00", "W0:01:00", "B/x"})
    EXPECT_EQ(ParseRunningClock(bad), std::nullopt) << bad;
}

// A game on the clock keeps its control and every move's clock through its file, and the clocks
// at every point follow from them: the byoyomi periods from the time each move took.
TEST(ClockText, AGameOnTheClockReadsBackWithItsClocksAtEveryPoint) {
  const TimeControl control{
      {SideControl{10 * kSecond, 0, 30 * kSecond, 3}, SideControl{60 * kSecond, 2 * kSecond}}};
  GameRecord record(RecordStart{testing::ParseBoard(testing::kStartBoard), GameMode::kTwoPlayers});
  record.SetTimeControl(control);
  const Move moves[] = {{2, 8, 5, 8}, {2, 3, 5, 3}, {8, 10, 7, 8}, {8, 1, 7, 3}};
  // Red overruns its main time by 40 s (one period gone), black spends 5 s and 1 s.
  const Millis spent[] = {50 * kSecond, 5 * kSecond, 3 * kSecond, kSecond};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(record.Push(moves[i], i).has_value());
    const int side = i % 2;
    const SideClock after =
        *Charge(control.sides[side], (*record.ClocksAt(i))[side], spent[i]);
    MoveNotes notes;
    notes.clock = after.main;
    notes.spent = spent[i];
    record.SetNotes(record.CurrentNode(), notes);
  }
  const std::string written = WritePgn(record, {});
  EXPECT_NE(written.find("[TimeControl \"10b30x3=60+2\"]"), std::string::npos) << written;
  EXPECT_NE(written.find("{[%clk 0:00:00] [%emt 0:00:50]}"), std::string::npos) << written;
  EXPECT_NE(written.find("{[%clk 0:00:57] [%emt 0:00:05]}"), std::string::npos) << written;

  const PgnReadResult read = ReadPgn(written);
  ASSERT_TRUE(read.record.has_value());
  EXPECT_EQ(read.record->Control(), control);
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(read.record->ClocksAt(k), record.ClocksAt(k)) << k;
  EXPECT_EQ(*read.record->ClocksAt(4),
            (ClockReading{SideClock{0, 2}, SideClock{58 * kSecond, 0}}));
  // The same file written again is the same file.
  EXPECT_EQ(WritePgn(*read.record, {}), written);
}

// Another program's clocks: [%clk] alone gives the main time; without a control there are none.
TEST(ClockText, OtherProgramsClocksGiveTheMainTimeLeft) {
  const PgnReadResult read = ReadPgn(
      "[Variant \"xiangqi\"]\n[TimeControl \"180+2\"]\n\n"
      "1. h2e2 {[%clk 0:03:01.5] good} h9g7 {[%clk 0:02:59]} *\n");
  ASSERT_TRUE(read.record.has_value());
  EXPECT_EQ(*read.record->ClocksAt(2),
            (ClockReading{SideClock{181500, 0}, SideClock{179 * kSecond, 0}}));
  EXPECT_EQ(read.record->Tree().Node(read.record->NodeAt(1)).notes.after, "good");

  const PgnReadResult untimed = ReadPgn(
      "[Variant \"xiangqi\"]\n[TimeControl \"40/9000\"]\n\n1. h2e2 {[%clk 0:03:01]} *\n");
  ASSERT_TRUE(untimed.record.has_value());
  EXPECT_EQ(untimed.record->Control(), std::nullopt);
  EXPECT_EQ(untimed.record->ClocksAt(1), std::nullopt);
  // A control it cannot play by stays as the file wrote it.
  EXPECT_NE(WritePgn(*untimed.record, {}).find("[TimeControl \"40/9000\"]"), std::string::npos);
}

}  // namespace
}  // namespace sorveta
