#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <array>
#include <atomic>
#include <optional>
#include <semaphore>
#include <string>
#include <vector>

#include "engine/level_search.h"
#include "engine/random.h"
#include "rules/game_state.h"
#include "rules/official_rules.h"
#include "session/engine_client.h"
#include "session/texts.h"
#include "tests/session/engine_test_support.h"

// The game's level as an Engine: the same choice as ChooseLevelMove, brought back on this thread,
// and dropped when stopped or asked again.
namespace sorveta {
namespace {

using testing::FromFen;
using testing::kStartFen;
using testing::M;
using testing::RunUntil;

// ChooseLevelMove on the state a game keeps for the position, as the one move of a report.
std::vector<Move> Direct(const EnginePosition& position, const std::array<Grid, 2>& history,
                         Level level, unsigned seed) {
  GameState state;
  state.board = position.Board();
  state.history1 = history[0];
  state.history2 = history[1];
  ClockRandom random;
  random.Seed(seed);
  const std::atomic<bool> stop{false};
  SearchLimits limits = LevelLimits(level, true);
  limits.playsRed = position.RedToMove();
  if (!ChooseLevelMove(state, random, level, stop, limits)) return {};
  return {{state.compFromFile, state.compFromRank, state.compToFile, state.compToRank}};
}

struct Answer {
  std::optional<EngineReport> report;
  bool withinGo = false;
  bool onThisThread = true;
};

Answer Play(Engine& player, const EnginePosition& position) {
  Answer answer;
  bool going = true;
  EngineCallbacks callbacks;
  callbacks.finished = [&](const EngineReport& report) {
    EXPECT_FALSE(answer.report) << "answered twice";
    answer.report = report;
    answer.withinGo = going;
    answer.onThisThread = QThread::currentThread() == QCoreApplication::instance()->thread();
  };
  callbacks.failed = [](const std::string& message) { ADD_FAILURE() << message; };
  player.Go(position, {}, std::move(callbacks));
  going = false;
  EXPECT_TRUE(RunUntil([&] { return answer.report.has_value(); }));
  EXPECT_FALSE(player.Busy());
  return answer;
}

// The levels, on either side, with the repetition memory given and derived from the moves:
// the move ChooseLevelMove stages from the same draws. 入門 answers before Go returns, the
// others later on this thread.
TEST(LevelPlayer, ChoosesWhatTheLevelChoosesOnTheOwnersThread) {
  const EnginePosition black = FromFen(
      kStartFen, {M("h2e2"), M("h9g7"), M("b0c2"), M("b9c7"), M("h0g2"), M("i9h9"), M("i0h0")});
  const EnginePosition red = FromFen(kStartFen, {M("h2e2"), M("h9g7"), M("b0c2"), M("b9c7")});
  // 上級 is left out: its clock could make the two choices differ on a slow machine.
  for (Level level : {Level::kNovice, Level::kBeginner, Level::kIntermediate}) {
    for (const EnginePosition& position : {black, red}) {
      SCOPED_TRACE(::testing::Message() << "level " << static_cast<int>(level)
                                        << (position.RedToMove() ? " red" : " black"));
      // The positions after the mover's last two moves, as the game would keep them.
      EnginePosition before = position;
      before.moves.pop_back();
      const Grid history1 = before.Board();
      before.moves.resize(before.moves.size() - 2);
      const std::array<Grid, 2> derived{history1, before.Board()};
      const std::vector<Move> fromMoves = Direct(position, derived, level, 9);
      ASSERT_EQ(fromMoves.size(), 1u);
      // A memory of its own that refuses that move: the player must choose by it instead.
      EnginePosition remembered = position;
      Grid refused = position.Board();
      testing::Play(refused, fromMoves[0]);
      remembered.history = std::array<Grid, 2>{refused, derived[1]};
      const std::vector<Move> fromMemory = Direct(remembered, *remembered.history, level, 9);
      EXPECT_NE(fromMemory, fromMoves);
      for (const EnginePosition& asked : {position, remembered}) {
        const std::vector<Move>& expected = asked.history ? fromMemory : fromMoves;
        ClockRandom random;
        random.Seed(9);
        const auto player = MakeLevelPlayer(level, random);
        EXPECT_EQ(player->Name(), texts::kLevelNames[static_cast<int>(level)]);
        const Answer answer = Play(*player, asked);
        ASSERT_TRUE(answer.report);
        EXPECT_EQ(answer.report->pv, expected);
        EXPECT_EQ(answer.report->pv.size(), 1u);
        EXPECT_EQ(answer.withinGo, level == Level::kNovice);
        EXPECT_TRUE(answer.onThisThread);
      }
    }
  }
}

// A side whose one step repeats and whose other faces the generals resigns: an empty pv.
TEST(LevelPlayer, AnEmptyLineWhenNothingCanBePlayed) {
  EnginePosition cornered = FromFen("3k5/9/9/9/9/9/9/9/9/4K4 b - - 0 1");
  Grid stepped = cornered.start;
  stepped[4][2] = stepped[4][1];
  stepped[4][1] = kEmpty;
  cornered.history = std::array<Grid, 2>{stepped, Grid{}};
  for (Level level : {Level::kNovice, Level::kAdvanced}) {
    ClockRandom random;
    const auto player = MakeLevelPlayer(level, random);
    const Answer answer = Play(*player, cornered);
    ASSERT_TRUE(answer.report);
    EXPECT_TRUE(answer.report->pv.empty());
  }
}

// Black in check from the chariot on file d; the one move the rules allow, a4d4, is one the
// level's memory refuses, so without the rules every level leaves its general to be taken.
constexpr char kOneEscapeFen[] = "3k5/9/9/9/9/r2R5/4R4/9/9/5K3 b - - 0 1";

// Earlier positions unlike any of these tests.
Grid Unlike() {
  Grid unlike{};
  unlike[1][1] = kRedGeneral;
  return unlike;
}

TEST(LevelPlayer, UnderTheAsianRulesPlaysOnlyTheirMoves) {
  EnginePosition position = FromFen(kOneEscapeFen);
  const Grid unlike = Unlike();
  position.history = std::array<Grid, 2>{unlike, After(position.start, M("a4d4"))};
  for (Level level : {Level::kNovice, Level::kBeginner, Level::kIntermediate, Level::kAdvanced}) {
    SCOPED_TRACE(static_cast<int>(level));
    for (const RuleSet rules : {RuleSet::kTakeTheGeneral, RuleSet::kAsian}) {
      position.rules = rules;
      ClockRandom random;
      const auto player = MakeLevelPlayer(level, random);
      const Answer answer = Play(*player, position);
      ASSERT_TRUE(answer.report);
      ASSERT_EQ(answer.report->pv.size(), 1u);
      const Move played = answer.report->pv[0];
      if (rules == RuleSet::kAsian)
        EXPECT_EQ(played, M("a4d4"));
      else
        EXPECT_FALSE(IsLegalUnderRules(position.start, played, false)) << IccsText(played);
    }
  }
}

TEST(LevelPlayer, UnderTheAsianRulesIsToldTheWholeGame) {
  // Red's chariot has checked from ranks 9 and 8 in turn; checking again from rank 8 would
  // bring the position back a third time and lose. The level knows it from the moves alone.
  EnginePosition checking =
      FromFen("9/3k4R/9/9/9/9/r8/1rh6/9/5K3 b - - 0 1",
              {M("d8d9"), M("i8i9"), M("d9d8"), M("i9i8"), M("d8d9"), M("i8i9"), M("d9d8")});
  checking.rules = RuleSet::kAsian;
  checking.history = std::array<Grid, 2>{Unlike(), Unlike()};
  std::vector<Move> line = checking.moves;
  line.push_back(M("i9i8"));
  ASSERT_EQ(JudgeGame(checking.start, checking.blackFirst, line).end.reason,
            EndReason::kPerpetualCheck);
  ClockRandom random;
  const auto player = MakeLevelPlayer(Level::kIntermediate, random);
  const Answer answer = Play(*player, checking);
  ASSERT_TRUE(answer.report);
  ASSERT_EQ(answer.report->pv.size(), 1u);
  EXPECT_NE(answer.report->pv[0], M("i9i8"));
}

// Holds the choice at its first draw until the test lets it go.
class GatedRandom final : public RandomSource {
 public:
  int Next() override {
    if (!passed_.exchange(true)) {
      reached.release();
      go.acquire();
    }
    return inner_.Next();
  }
  std::binary_semaphore reached{0};
  std::binary_semaphore go{0};

 private:
  std::atomic<bool> passed_{false};
  ClockRandom inner_;
};

// A choice made but not yet taken is dropped by Stop, and the next Go's answer is the only one.
TEST(LevelPlayer, StopAndANewGoDropTheChoiceUnderWay) {
  const EnginePosition position = FromFen(kStartFen, {M("h2e2")});
  GatedRandom random;
  const auto player = MakeLevelPlayer(Level::kBeginner, random);
  int dropped = 0;
  EngineCallbacks first;
  first.finished = [&](const EngineReport&) { ++dropped; };
  player->Go(position, {}, first);
  EXPECT_TRUE(player->Busy());
  random.reached.acquire();
  random.go.release();
  player->Stop();
  EXPECT_FALSE(player->Busy());

  // Asked again while the first is still thinking: only the second answers.
  player->Go(position, {}, first);
  const Answer answer = Play(*player, FromFen(kStartFen, {M("h2e2"), M("h9g7"), M("h0g2")}));
  ASSERT_TRUE(answer.report);
  ASSERT_EQ(answer.report->pv.size(), 1u);
  EXPECT_TRUE(testing::StandardLegal(FromFen(kStartFen, {M("h2e2"), M("h9g7"), M("h0g2")}).Board(),
                                     answer.report->pv[0], false));
  QCoreApplication::processEvents();
  EXPECT_EQ(dropped, 0);
}

}  // namespace
}  // namespace sorveta
