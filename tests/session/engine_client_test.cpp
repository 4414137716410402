#include "session/engine_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/random.h"
#include "tests/record/fsf_notation.h"
#include "tests/session/engine_test_support.h"
#include "tests/session/fake_engine.h"

namespace sorveta {
namespace {

using testing::Ask;
using testing::Children;
using testing::ExpectHintsFound;
using testing::ExpectPlayable;
using testing::FromFen;
using testing::HasStandardMove;
using testing::kStartFen;
using testing::M;
using testing::Outcome;
using testing::Play;
using testing::RunUntil;
using testing::StandardLegal;

QString FsfPath() {
  for (const char* path : {"/usr/games/fairy-stockfish", "/usr/bin/fairy-stockfish"})
    if (QFileInfo(path).isExecutable()) return path;
  return {};
}

EngineConfig Fake(const char* mode) {
  qputenv("FAKE_ENGINE_MODE", mode);
  EngineConfig config;
  config.path = testing::FakeEnginePath();
  config.name = "偽エンジン";
  return config;
}

// Every engine a test made is gone with it.
class EngineClient : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(Children(), 0) << "an engine outlived its test"; }
};

class Fsf : public EngineClient {
 protected:
  void SetUp() override {
    if (FsfPath().isEmpty()) GTEST_SKIP() << "fairy-stockfish is not installed";
  }
  static EngineConfig Config() {
    EngineConfig config;
    config.path = FsfPath();
    config.name = "fairy-stockfish";
    return config;
  }
};

// The fake's answers read the same whether it counts ranks from 1 (found out by the probe)
// or from 0: the line stops at the chariot that would jump its soldier, the bound and the
// string are passed over, black's mate counts for black.
TEST_F(EngineClient, ReadsAnswersInEitherRankCount) {
  for (const char* mode : {"good", "zero"}) {
    SCOPED_TRACE(mode);
    const auto engine = MakeUciEngine(Fake(mode));
    EXPECT_EQ(engine->Name(), "偽エンジン");
    const EnginePosition start = FromFen(kStartFen);
    Outcome outcome = Ask(*engine, start, {200, 0, false});
    ASSERT_TRUE(outcome.finished) << outcome.failed.value_or("no answer");
    EXPECT_EQ(engine->Name(), "Fake Engine");
    EXPECT_FALSE(engine->Busy());
    ASSERT_EQ(outcome.progress.size(), 2u);
    EXPECT_EQ(outcome.progress[0].centipawns, 20);
    EXPECT_EQ(outcome.progress[0].pv, (std::vector<HalfMove>{M("h2e2")}));
    EXPECT_EQ(outcome.finished->depth, 2);
    EXPECT_EQ(outcome.finished->centipawns, 30);
    EXPECT_EQ(outcome.finished->mateIn, 0);
    EXPECT_EQ(outcome.finished->pv, (std::vector<HalfMove>{M("h2e2"), M("h7e7")}));

    outcome = Ask(*engine, FromFen(kStartFen, {M("h2e2")}), {200, 0, false});
    ASSERT_TRUE(outcome.finished) << outcome.failed.value_or("no answer");
    EXPECT_EQ(outcome.finished->mateIn, -2);
    EXPECT_LT(outcome.finished->centipawns, -20000);
    EXPECT_EQ(outcome.finished->pv, (std::vector<HalfMove>{M("h7e7")}));
  }
}

// A search stopped half-way sends its bestmove late; the next answer is not taken from it (the
// stale move, red's, would be illegal for black).
TEST_F(EngineClient, DropsTheBestMoveOfAStoppedSearch) {
  const auto engine = MakeUciEngine(Fake("good"));
  ASSERT_TRUE(Ask(*engine, FromFen(kStartFen), {200, 0, false}).finished);
  bool called = false;
  engine->Go(
      FromFen(kStartFen), {0, 0, true},
      {[&](const EngineReport&) { called = true; }, [&](const EngineReport&) { called = true; },
       [&](const std::string&) { called = true; }});
  EXPECT_TRUE(engine->Busy());
  engine->Stop();
  EXPECT_FALSE(engine->Busy());
  const Outcome outcome = Ask(*engine, FromFen(kStartFen, {M("h2e2")}), {200, 0, false});
  ASSERT_TRUE(outcome.finished) << outcome.failed.value_or("no answer");
  EXPECT_EQ(outcome.finished->pv.at(0), M("h7e7"));
  EXPECT_FALSE(called);
}

TEST_F(EngineClient, StartsSlowEnginesAndEndsEnginesOnDestruction) {
  auto engine = MakeUciEngine(Fake("slow"));
  const Outcome outcome = Ask(*engine, FromFen(kStartFen), {100, 0, false});
  ASSERT_TRUE(outcome.finished) << outcome.failed.value_or("no answer");
  EXPECT_EQ(Children(), 1);
  // Destroyed in the middle of an answer without limits.
  engine->Go(FromFen(kStartFen), {0, 0, true}, {});
  engine.reset();
  EXPECT_EQ(Children(), 0);
}

// Each way an engine lets the game down ends its answer with a message that names it and says
// what it did, and ends its process; the next question starts it again.
TEST_F(EngineClient, ReportsEachFailureAndEndsTheProcess) {
  struct Case {
    const char* mode;
    QString path;
    std::vector<std::string> said;  // parts of the message
  };
  const std::vector<Case> cases = {
      {"silent", testing::FakeEnginePath(), {"時間内に応答しませんでした"}},
      {"garbage", testing::FakeEnginePath(), {"理解できない応答", "xyzzy"}},
      {"illegal", testing::FakeEnginePath(), {"指せない手", "e1e3"}},
      {"good", "/nonexistent/engine", {"起動できません"}},
      {"good", "/bin/true", {"UCI で応答しませんでした"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.path.toStdString());
    EngineConfig config = Fake(c.mode);
    config.path = c.path;
    const auto engine = MakeUciEngine(config);
    const Outcome outcome = Ask(*engine, FromFen(kStartFen), {100, 0, false});
    ASSERT_TRUE(outcome.failed);
    EXPECT_NE(outcome.failed->find("「偽エンジン」"), std::string::npos) << *outcome.failed;
    for (const std::string& part : c.said)
      EXPECT_NE(outcome.failed->find(part), std::string::npos) << *outcome.failed;
    EXPECT_EQ(Children(), 0);
    EXPECT_FALSE(engine->Busy());
  }

  const auto engine = MakeUciEngine(Fake("crash"));
  ASSERT_TRUE(Ask(*engine, FromFen(kStartFen), {100, 0, false}).finished);
  const Outcome crashed = Ask(*engine, FromFen(kStartFen), {100, 0, false});
  ASSERT_TRUE(crashed.failed);
  EXPECT_NE(crashed.failed->find("「偽エンジン」が異常終了しました。"), std::string::npos);
  EXPECT_EQ(Children(), 0);
  EXPECT_TRUE(Ask(*engine, FromFen(kStartFen), {100, 0, false}).finished);
}

TEST_F(EngineClient, ProbesAnEnginesName) {
  struct Case {
    QString path;
    QString name;
    std::string error;
  };
  for (const Case& c : {Case{testing::FakeEnginePath(), "Fake Engine", ""},
                        Case{"/nonexistent/engine", "", "「engine」を起動できません"},
                        Case{"/bin/true", "", "「true」は UCI で応答しませんでした"}}) {
    SCOPED_TRACE(c.path.toStdString());
    qputenv("FAKE_ENGINE_MODE", "good");
    std::optional<std::pair<QString, QString>> answer;
    const auto probe = ProbeEngine(
        c.path, [&](const QString& name, const QString& error) { answer.emplace(name, error); });
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->first, c.name);
    if (c.error.empty())
      EXPECT_TRUE(answer->second.isEmpty()) << answer->second.toStdString();
    else
      EXPECT_NE(answer->second.toStdString().find(c.error), std::string::npos)
          << answer->second.toStdString();
  }
}

TEST_F(Fsf, IsFoundOnceWhereverItIsListed) {
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", "/usr/games:/usr/games/:" + path);
  const std::vector<EngineConfig> found = FindInstalledEngines();
  qputenv("PATH", path);
  int fsf = 0;
  for (const EngineConfig& config : found) {
    if (QFileInfo(config.path).canonicalFilePath() != QFileInfo(FsfPath()).canonicalFilePath())
      continue;
    ++fsf;
    EXPECT_EQ(config.name, "fairy-stockfish");
    EXPECT_EQ(config.millis, 1000);
  }
  EXPECT_EQ(fsf, 1);
}

// Fairy-Stockfish sees a mate in one and a free capture, for red and, on the board turned, for
// black, in its ranks as declared.
TEST_F(Fsf, HintsFindTheMateAndTheCapture) {
  EngineConfig config = Config();
  config.rankBase = 1;
  const auto fsf = MakeUciEngine(config);
  ExpectHintsFound(*fsf, {0, 8, false});
}

// Fairy-Stockfish over its own pipe, as the engine client does not talk to it.
std::pair<std::string, int> DirectAnswer(const EnginePosition& position, int depth) {
  QProcess fsf;
  fsf.start(FsfPath());
  EXPECT_TRUE(fsf.waitForStarted());
  std::string moves;
  for (const HalfMove& m : position.moves) moves += " " + testing::FsfMove(m);
  fsf.write(("uci\nsetoption name UCI_Variant value xiangqi\nucinewgame\nposition fen " +
             WriteFen(position.start, position.blackFirst) +
             (moves.empty() ? "" : " moves" + moves) + "\ngo depth " + std::to_string(depth) + "\n")
                .c_str());
  std::string best;
  int score = 0;
  const std::string exact = "info depth " + std::to_string(depth) + " ";
  QByteArray buffer;
  while (best.empty() && fsf.waitForReadyRead(60000)) {
    buffer += fsf.readAllStandardOutput();
    qsizetype end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      const std::string line = buffer.left(end).trimmed().toStdString();
      buffer.remove(0, end + 1);
      const std::size_t cp = line.find(" score cp ");
      if (line.rfind(exact, 0) == 0 && cp != std::string::npos &&
          line.find("bound") == std::string::npos)
        score = std::stoi(line.substr(cp + 10));
      if (line.rfind("bestmove ", 0) == 0) best = line.substr(9, line.find(' ', 9) - 9);
    }
  }
  fsf.write("quit\n");
  if (!fsf.waitForFinished(5000)) fsf.kill();
  fsf.waitForFinished();
  return {best, position.RedToMove() ? score : -score};
}

// An answer to a depth through the client is Fairy-Stockfish's own answer at that depth.
TEST_F(Fsf, AnalysisAgreesWithTheEngineAskedDirectly) {
  const std::vector<EnginePosition> positions = {
      FromFen(kStartFen),
      FromFen(kStartFen, {M("h2e2"), M("h9g7"), M("h0g2")}),
      FromFen("r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKAB1R b - - 0 1",
              {M("a9a8")}),
  };
  constexpr int kDepth = 7;
  for (const EnginePosition& position : positions) {
    const auto engine = MakeUciEngine(Config());
    const Outcome outcome = Ask(*engine, position, {0, kDepth, false});
    ASSERT_TRUE(outcome.finished) << outcome.failed.value_or("no answer");
    const auto [best, score] = DirectAnswer(position, kDepth);
    ASSERT_FALSE(outcome.finished->pv.empty());
    EXPECT_EQ(testing::FsfMove(outcome.finished->pv[0]), best);
    EXPECT_EQ(outcome.finished->depth, kDepth);
    EXPECT_EQ(outcome.finished->centipawns, score);
    EXPECT_GT(outcome.finished->pv.size(), 1u);
    ExpectPlayable(position, outcome.finished->pv);
  }
}

// A whole game, our 初級 as red (chosen here, on this thread: this suite starts processes, and
// ThreadSanitizer loses track of locks after that) against Fairy-Stockfish as black through the
// client, every one of its moves judged by our rules, until one side wins or the moves run out.
TEST_F(Fsf, PlaysAWholeGameAgainstOurLevel) {
  const auto black = MakeUciEngine(Config());
  EnginePosition game = FromFen(kStartFen);
  GameState red;
  red.board = game.Board();
  ClockRandom random;
  random.Seed(11);
  const std::atomic<bool> stop{false};
  SearchLimits limits = LevelLimits(Level::kBeginner, false);
  limits.playsRed = true;
  Grid& board = red.board;
  int blackMoves = 0;
  bool over = false;
  while (!over && game.moves.size() < 150) {
    const bool redToMove = game.RedToMove();
    if (!HasStandardMove(board, redToMove)) break;  // mated
    HalfMove m;
    if (redToMove) {
      if (!ChooseLevelMove(red, random, Level::kBeginner, stop, limits)) break;
      m = {red.compFromFile, red.compFromRank, red.compToFile, red.compToRank};
      // Our level may leave its general when every other move repeats: it has lost.
      if (!StandardLegal(board, m, true)) break;
    } else {
      const Outcome outcome = Ask(*black, game, {0, 3, false});
      ASSERT_TRUE(outcome.finished) << outcome.failed.value_or("no answer");
      ASSERT_FALSE(outcome.finished->pv.empty()) << "after " << game.moves.size();
      m = outcome.finished->pv[0];
      EXPECT_TRUE(StandardLegal(board, m, false)) << IccsText(m) << " after " << game.moves.size();
      ++blackMoves;
    }
    ASSERT_TRUE(IsLegalMove(board, m, redToMove));
    Play(board, m);
    game.moves.push_back(m);
    over = CheckGenerals(board) != kPlayOn;
  }
  EXPECT_GT(blackMoves, 10);
  EXPECT_EQ(black->Name().rfind("Fairy-Stockfish", 0), 0u) << black->Name();
}

}  // namespace
}  // namespace sorveta
