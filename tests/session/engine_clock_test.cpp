// The computer on the clock: the opponent hands the clock to the outside engine in place of its
// own time per move, and to the level, where 入門 plays as it always has.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "session/opponent.h"
#include "tests/session/engine_test_support.h"
#include "tests/session/fake_engine.h"

namespace sorveta {
namespace {

using testing::Children;
using testing::FromFen;
using testing::kStartFen;
using testing::M;
using testing::RunUntil;

class EngineClock : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(Children(), 0) << "an engine outlived its test"; }
};

ThinkingClock Fischer() {
  ThinkingClock clock;
  clock.control = TimeControl::Both({60000, 1000});
  clock.clocks = StartingClocks(clock.control);
  return clock;
}

std::vector<std::string> GoLines(const QString& log) {
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<std::string> lines;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
    if (line.startsWith("go ")) lines.push_back(line.toStdString());
  return lines;
}

// The engine is told the clock when there is one, and its own time per move when not.
TEST_F(EngineClock, TheOpponentTellsTheEngineTheClock) {
  QTemporaryDir folder;
  const QString log = folder.filePath("log");
  qputenv("FAKE_ENGINE_LOG", log.toUtf8());
  qputenv("FAKE_ENGINE_MODE", "good");
  ClockRandom random;
  random.Seed(3);
  {
    Opponent opponent(random, [](const std::string& message) { ADD_FAILURE() << message; });
    EngineConfig config;
    config.path = testing::FakeEnginePath();
    config.name = "偽エンジン";
    config.millis = 700;
    config.rankBase = 1;  // no probe: the log holds the two questions alone
    opponent.SetEngine(config);
    for (const bool timed : {true, false}) {
      SCOPED_TRACE(timed ? "on the clock" : "without");
      std::optional<std::optional<Move>> answer;
      opponent.Ask(
          FromFen(kStartFen), [&](std::optional<Move> m) { answer = m; },
          timed ? std::optional<ThinkingClock>(Fischer()) : std::nullopt);
      ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
      EXPECT_EQ(*answer, M("h2e2"));
    }
  }
  qunsetenv("FAKE_ENGINE_LOG");
  EXPECT_EQ(GoLines(log),
            (std::vector<std::string>{"go wtime 59900 btime 59900 winc 1000 binc 1000",
                                      "go movetime 700"}));
}

// 入門 answers within Ask, on the clock too, with the move it makes without one: the same draws
// give the same game.
TEST_F(EngineClock, NovicePlaysAsAlwaysOnTheClock) {
  std::vector<std::vector<Move>> games;
  ThinkingClock blacks = Fischer();
  blacks.redToMove = false;
  for (const bool timed : {false, true}) {
    ClockRandom random;
    random.Seed(5);
    Opponent opponent(random, [](const std::string& message) { ADD_FAILURE() << message; });
    EnginePosition position = FromFen(kStartFen, {M("h2e2")});
    std::vector<Move> played;
    for (int move = 0; move < 6; ++move) {
      std::optional<Move> answer;
      bool answered = false;
      opponent.Ask(
          position,
          [&](std::optional<Move> m) {
            answer = m;
            answered = true;
          },
          timed ? std::optional<ThinkingClock>(blacks) : std::nullopt);
      ASSERT_TRUE(answered) << "入門 answers before Ask returns";
      ASSERT_TRUE(answer);
      played.push_back(*answer);
      position.moves.push_back(*answer);
      // Red answers with the same cannon shuffle each time, a fixed line for both runs.
      position.moves.push_back(move % 2 == 0 ? M("e2d2") : M("d2e2"));
    }
    games.push_back(played);
  }
  EXPECT_EQ(games[0], games[1]);
}

}  // namespace
}  // namespace sorveta
