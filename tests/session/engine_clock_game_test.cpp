// A real game on the clock: our 上級 against Fairy-Stockfish at a minute and a second each,
// both dividing their own time, the clocks kept from the real time each move took.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "engine/random.h"
#include "rules/game_clock.h"
#include "rules/official_rules.h"
#include "session/engine_client.h"
#include "tests/session/engine_test_support.h"

namespace sorveta {
namespace {

using testing::Ask;
using testing::Children;
using testing::FromFen;
using testing::kStartFen;
using testing::Outcome;

QString FsfPath() {
  for (const char* path : {"/usr/games/fairy-stockfish", "/usr/bin/fairy-stockfish"})
    if (QFileInfo(path).isExecutable()) return path;
  return {};
}

// Neither side's flag falls in 80 half-moves of 1 minute + 1 second, refereed by the Asian
// rules: our level on its ThinkingBudget, Fairy-Stockfish on the go command's clocks, each
// charged the whole wall time from its question to its answer (a thread's start, a process's
// pipe and a busy machine's delays included).
TEST(EngineClockGame, NeitherSideFlagsAtAMinuteAndASecond) {
  if (FsfPath().isEmpty()) GTEST_SKIP() << "fairy-stockfish is not installed";
  constexpr int kMaxHalfMoves = 80;
  const TimeControl control = TimeControl::Both({60000, 1000});
  ClockReading clocks = StartingClocks(control);
  ClockRandom random;
  random.Seed(7);
  const auto ours = MakeLevelPlayer(Level::kAdvanced, random);
  EngineConfig config;
  config.path = FsfPath();
  config.name = "fairy-stockfish";
  auto theirs = MakeUciEngine(config);
  EnginePosition game = FromFen(kStartFen);
  game.rules = RuleSet::kAsian;
  // Its start-up is done before the clocks run, as the game prepares an engine in advance.
  ASSERT_TRUE(Ask(*theirs, game, {0, 1, false}).finished);

  QElapsedTimer wall;
  wall.start();
  std::array<Millis, 2> longest{};
  GameEnd end;
  while (static_cast<int>(game.moves.size()) < kMaxHalfMoves && !end.Over()) {
    const bool red = game.RedToMove();
    const int side = red ? 0 : 1;
    EngineLimits limits;
    limits.clock = ThinkingClock{control, clocks, red, 0, 100};
    QElapsedTimer took;
    took.start();
    const Outcome outcome = Ask(red ? *ours : *theirs, game, limits);
    const Millis spent = took.elapsed();
    const char* who = red ? "上級" : "Fairy-Stockfish";
    ASSERT_TRUE(outcome.finished) << who << ": " << outcome.failed.value_or("no answer");
    ASSERT_FALSE(outcome.finished->pv.empty()) << who << " has no move";
    const Move m = outcome.finished->pv.front();
    const Grid board = game.Board();
    ASSERT_TRUE(IsLegalUnderRules(board, m, red)) << who << " " << IccsText(m);
    const std::optional<SideClock> after = Charge(control.sides[side], clocks[side], spent);
    ASSERT_TRUE(after) << who << "'s flag fell at half-move " << game.moves.size() + 1 << ": "
                       << spent << " ms spent of " << clocks[side].main;
    clocks[side] = *after;
    longest[side] = std::max(longest[side], spent);
    game.moves.push_back(m);
    end = JudgeGame(game.start, game.blackFirst, game.moves).end;
  }
  std::printf(
      "[ clock game ] %zu half-moves in %.1f s (%s); left: 上級 %.1f s, Fairy-Stockfish "
      "%.1f s; longest move: 上級 %.1f s, Fairy-Stockfish %.1f s\n",
      game.moves.size(), wall.elapsed() / 1000.0,
      !end.Over()                          ? "cut at the cap"
      : end.result == GameResult::kDraw    ? "drawn by the rules"
      : end.result == GameResult::kRedWins ? "上級 won"
                                           : "Fairy-Stockfish won",
      clocks[0].main / 1000.0, clocks[1].main / 1000.0, longest[0] / 1000.0, longest[1] / 1000.0);
  // A game, not an early end: both sides moved on their clocks many times.
  EXPECT_GE(game.moves.size(), 20u);
  theirs.reset();
  EXPECT_EQ(Children(), 0) << "the engine outlived its game";
}

}  // namespace
}  // namespace sorveta
