#include <gtest/gtest.h>

#include <array>
#include <string>

#include "rules/official_rules.h"
#include "session/engine_client.h"
#include "tests/session/engine_test_support.h"

// Our own search as an engine: its thread, its reports and its stop. Outside engines, which need
// processes, are tested in engine_client_test.cpp.
namespace sorveta {
namespace {

using testing::Ask;
using testing::ExpectHintsFound;
using testing::ExpectPlayable;
using testing::FromFen;
using testing::kStartFen;
using testing::M;
using testing::Outcome;
using testing::RunUntil;

TEST(EnginePosition, AppliesTheMovesAndTellsTheSide) {
  EnginePosition position = FromFen(kStartFen, {M("h2e2"), M("h9g7"), M("e2e6")});
  const Grid board = position.Board();
  EXPECT_EQ(board[5][4], kRedCannon);  // the cannon took the central soldier
  EXPECT_EQ(board[8][8], kEmpty);
  EXPECT_EQ(board[7][3], kBlackHorse);
  EXPECT_FALSE(position.RedToMove());
  position.blackFirst = true;
  EXPECT_TRUE(position.RedToMove());
}

// Our strongest level sees a mate in one and a free capture, for red and, on the board turned,
// for black.
TEST(BuiltInEngine, HintsFindTheMateAndTheCapture) {
  const auto engine = MakeBuiltInEngine(Level::kAdvanced);
  EXPECT_EQ(engine->Name(), "上級");
  ExpectHintsFound(*engine, {1000, 0, false});
}

// Our engine tells of each iteration with a line that can be played, stops on request without
// another word, and starts again.
TEST(BuiltInEngine, ReportsIterationsAndStops) {
  const auto engine = MakeBuiltInEngine(Level::kAdvanced);
  const EnginePosition position = FromFen(kStartFen, {M("h2e2")});
  Outcome outcome = Ask(*engine, position, {0, 5, false});
  ASSERT_TRUE(outcome.finished);
  ASSERT_EQ(outcome.progress.size(), 5u);
  for (std::size_t i = 0; i < outcome.progress.size(); ++i) {
    EXPECT_EQ(outcome.progress[i].depth, static_cast<int>(i) + 1);
    ExpectPlayable(position, outcome.progress[i].pv);
  }
  EXPECT_EQ(outcome.finished->depth, 5);
  EXPECT_EQ(outcome.finished->pv, outcome.progress.back().pv);
  EXPECT_GE(outcome.finished->pv.size(), 3u);

  int reports = 0;
  bool ended = false;
  engine->Go(position, {0, 0, true},
             {[&](const EngineReport&) { ++reports; }, [&](const EngineReport&) { ended = true; },
              [&](const std::string&) { ended = true; }});
  ASSERT_TRUE(RunUntil([&] { return reports >= 3; }));
  engine->Stop();
  const int seen = reports;
  EXPECT_FALSE(engine->Busy());
  outcome = Ask(*engine, position, {100, 0, false});
  ASSERT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.finished->pv.empty());
  EXPECT_EQ(reports, seen);
  EXPECT_FALSE(ended);
}

}  // namespace
}  // namespace sorveta

namespace sorveta {
namespace {

// Black in check from the chariot on file d; the one move the rules allow, a4d4, is one the
// engine's memory of the last positions refuses. Under the Asian rules the hint and every
// line reported are moves they allow; without them the hint leaves the general to be taken.
TEST(BuiltInEngine, UnderTheAsianRulesOffersOnlyTheirMoves) {
  EnginePosition position = FromFen("3k5/9/9/9/9/r2R5/4R4/9/9/5K3 b - - 0 1");
  Grid unlike{};
  unlike[1][1] = kRedGeneral;
  position.history = std::array<Grid, 2>{unlike, After(position.start, M("a4d4"))};
  const auto engine = MakeBuiltInEngine(Level::kAdvanced);
  const Outcome plain = Ask(*engine, position, {0, 3, false});
  ASSERT_TRUE(plain.finished);
  ASSERT_FALSE(plain.finished->pv.empty());
  EXPECT_FALSE(IsLegalUnderRules(position.start, plain.finished->pv[0], false));

  position.rules = RuleSet::kAsian;
  const Outcome ruled = Ask(*engine, position, {0, 3, false});
  ASSERT_TRUE(ruled.finished);
  ASSERT_FALSE(ruled.progress.empty());
  for (const EngineReport& report : ruled.progress) EXPECT_EQ(report.pv.at(0), M("a4d4"));
  EXPECT_EQ(ruled.finished->pv.at(0), M("a4d4"));
}

}  // namespace
}  // namespace sorveta
