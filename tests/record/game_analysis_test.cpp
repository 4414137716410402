#include "record/game_analysis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sorveta {
namespace {

PositionEval Cp(int centipawns) { return {centipawns, 0}; }
PositionEval Mate(int moves) { return {0, moves}; }

// One move judged from the verdicts either side of it, for a red mover and, with every verdict
// turned over, for a black one.
TEST(MarkMoves, JudgesTheMoverLoss) {
  struct Case {
    const char* name;
    PositionEval before, after;  // from red's side, red moving
    MoveMark mark;
  };
  const Case cases[] = {
      {"level", Cp(20), Cp(10), MoveMark::kNone},
      {"a gain", Cp(-50), Cp(200), MoveMark::kNone},
      {"just short of dubious", Cp(50), Cp(-49), MoveMark::kNone},
      {"dubious", Cp(50), Cp(-50), MoveMark::kDubious},
      {"just short of a blunder", Cp(100), Cp(-199), MoveMark::kDubious},
      {"blunder", Cp(100), Cp(-200), MoveMark::kBlunder},
      {"a chariot given away", Cp(30), Cp(-900), MoveMark::kBlunder},
      {"hopeless before and after", Cp(-1100), Cp(-1800), MoveMark::kNone},
      {"hopeless, then mated", Cp(-1200), Mate(-3), MoveMark::kNone},
      {"lost from a fair game", Cp(-200), Cp(-1500), MoveMark::kBlunder},
      {"winning before and after", Cp(1800), Cp(1100), MoveMark::kNone},
      {"winning thrown to even", Cp(1200), Cp(0), MoveMark::kBlunder},
      {"clamped: a huge lead shrinks", Cp(30000), Cp(2000), MoveMark::kNone},
      {"mate found, mate lost", Mate(3), Cp(150), MoveMark::kBlunder},
      {"mate found, a big lead kept", Mate(3), Cp(1300), MoveMark::kNone},
      {"mate slower", Mate(3), Mate(5), MoveMark::kNone},
      {"a far mate slower still", Mate(40), Mate(90), MoveMark::kNone},
      {"walks into a mate", Cp(0), Mate(-4), MoveMark::kBlunder},
      {"even to a small loss", Cp(0), Cp(-120), MoveMark::kDubious},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkMoves({c.before, c.after}, true), std::vector{c.mark}) << c.name << ", red";
    const PositionEval before{-c.before.centipawns, -c.before.mateIn};
    const PositionEval after{-c.after.centipawns, -c.after.mateIn};
    EXPECT_EQ(MarkMoves({before, after}, false), std::vector{c.mark}) << c.name << ", black";
  }
}

// Each move is judged for its own mover, and a missing verdict leaves both its moves unmarked.
TEST(MarkMoves, AlternatesMoversAndSkipsMissingVerdicts) {
  using E = std::optional<PositionEval>;
  // Red loses a chariot, black gives it back, red slips a soldier's worth and more, then a gap.
  const std::vector<E> evals = {Cp(20), Cp(-880), Cp(10), Cp(-130), std::nullopt, Cp(-2000)};
  EXPECT_EQ(MarkMoves(evals, true),
            (std::vector{MoveMark::kBlunder, MoveMark::kBlunder, MoveMark::kDubious,
                         MoveMark::kNone, MoveMark::kNone}));
  // Black made the first move: the same figures are now gains and losses of the other side.
  EXPECT_EQ(MarkMoves(evals, false), (std::vector{MoveMark::kNone, MoveMark::kNone, MoveMark::kNone,
                                                  MoveMark::kNone, MoveMark::kNone}));
  EXPECT_TRUE(MarkMoves({}, true).empty());
  EXPECT_TRUE(MarkMoves({Cp(0)}, true).empty());
}

TEST(EvalText, WritesSoldiersAndMates) {
  const std::pair<PositionEval, const char*> cases[] = {
      {Cp(35), "+0.35"},    {Cp(-120), "-1.20"}, {Cp(0), "+0.00"},  {Cp(-5), "-0.05"},
      {Cp(1234), "+12.34"}, {Mate(3), "#3"},     {Mate(-2), "#-2"},
  };
  for (const auto& [eval, text] : cases) {
    EXPECT_EQ(EvalText(eval), text);
    EXPECT_EQ(ParseEvalText(text), eval) << text;
  }
  for (int cp = -2500; cp <= 2500; cp += 7)
    EXPECT_EQ(ParseEvalText(EvalText(Cp(cp))), Cp(cp)) << cp;
}

TEST(ParseEvalText, ReadsOtherProgramsFormsAndRefusesTheRest) {
  const std::pair<const char*, PositionEval> read[] = {
      {"0.35", Cp(35)},   {"-1.2", Cp(-120)}, {"3", Cp(300)},          {"+12", Cp(1200)},
      {"0.355", Cp(36)},  {"-0.004", Cp(0)},  {"#+4", Mate(4)},        {"#-1", Mate(-1)},
      {"-0.10", Cp(-10)}, {"10.5", Cp(1050)}, {"0.123456789", Cp(12)},
  };
  for (const auto& [text, eval] : read) EXPECT_EQ(ParseEvalText(text), eval) << text;
  for (const char* bad : {"", "+", "-", "#", "#0", "#3.5", ".35", "1.", "1.2x", "abc", "1,2",
                          " 1.0", "1.0 ", "--1", "#--2", "9999999", "1e3", "+-1"})
    EXPECT_FALSE(ParseEvalText(bad).has_value()) << bad;
}

}  // namespace
}  // namespace sorveta
