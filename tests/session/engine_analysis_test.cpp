/*
 * Checks that game analysis recognises a chariot given away, whichever engine supplies the
 * evaluations. Both tests run the same fixed game through a GameAnalyzer, pump the Qt event loop
 * until it finishes, fails or times out, and put the result to the same expectations. A
 * QCoreApplication must therefore exist before they run.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <optional>
#include <string>
#include <vector>

#include "session/engine_client.h"
#include "session/game_analyzer.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

// A calm opening, then at half-move 19 red puts a chariot where a soldier takes it for nothing,
// and the game goes on.
constexpr int kPlanted = 18;
EnginePosition GameWithAPlantedBlunder() {
  EnginePosition game;
  game.start = testing::ParseBoard(testing::kStartBoard);
  // Counting from zero, b4c4 is move 18 and c5c4 takes the chariot at 19, so adding or dropping an
  // earlier move means changing kPlanted. Each text must parse, since the result is dereferenced
  // unchecked.
  for (const char* text : {"h2e2", "h9g7", "h0g2", "i9h9", "g3g4", "c6c5", "b2b6", "b9c7", "b0c2",
                           "a6a5", "b6c6", "b7b5", "d0e1", "c9e7", "a0b0", "a9b9", "b0b4", "g6g5",
                           "b4c4", "c5c4", "c3c4", "g5g4", "e3e4", "g4g3", "g2e3"})
    game.moves.push_back(*ParseIccs(text));
  return game;
}

struct Analysis {
  // One entry per position, the start included: 25 moves give 26 evals, and evals[k + 1] belongs
  // to the position after move k, which marks[k] judges.
  std::vector<std::optional<PositionEval>> evals;
  std::vector<MoveMark> marks;
};

Analysis Analyse(Engine& engine, const EngineLimits& limits) {
  GameAnalyzer analyzer(engine);
  std::optional<Analysis> result;
  std::string failure;
  analyzer.onFinished = [&](const std::vector<std::optional<PositionEval>>& evals,
                            const std::vector<MoveMark>& marks) { result = Analysis{evals, marks}; };
  analyzer.onFailed = [&](const std::string& message) { failure = message; };
  analyzer.Start(GameWithAPlantedBlunder(), limits);
  // Generous: the machine may be busy and the build instrumented.
  QDeadlineTimer deadline(240000);
  while (!result && failure.empty() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(result.has_value()) << "no answer in time";
  // After a failure or timeout this is empty, so the caller's size assertions stop it before it
  // indexes anything.
  return result.value_or(Analysis{});
}

void ExpectThePlantedBlunder(const Analysis& analysis) {
  const std::size_t moves = GameWithAPlantedBlunder().moves.size();
  ASSERT_EQ(analysis.evals.size(), moves + 1);
  ASSERT_EQ(analysis.marks.size(), moves);
  for (const auto& eval : analysis.evals) EXPECT_TRUE(eval.has_value());
  EXPECT_EQ(analysis.marks[kPlanted], MoveMark::kBlunder);
  // The chariot is seen lost: black is well ahead once it has been put there.
  EXPECT_LE(MoverValue(*analysis.evals[kPlanted + 1], true), -500);
}

TEST(EngineAnalysis, OurEngineMarksAChariotGivenAway) {
  std::unique_ptr<Engine> engine = MakeBuiltInEngine(Level::kAdvanced);
  EngineLimits limits;
  limits.depth = 5;
  ExpectThePlantedBlunder(Analyse(*engine, limits));
}

TEST(EngineAnalysis, FairyStockfishMarksAChariotGivenAway) {
  const QString path = "/usr/games/fairy-stockfish";
  // Without the program at this path the test is skipped, not failed.
  if (!QFileInfo(path).isExecutable()) GTEST_SKIP() << "no Fairy-Stockfish installed";
  std::unique_ptr<Engine> engine = MakeUciEngine({path, "Fairy-Stockfish", 0, 8, 1});
  EngineLimits limits;
  limits.depth = 8;
  ExpectThePlantedBlunder(Analyse(*engine, limits));
}

}  // namespace
}  // namespace sorveta
