#include "session/engine_client.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "record/uci.h"
#include "tests/record/fsf_notation.h"
#include "tests/session/child_processes.h"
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
    EXPECT_EQ(outcome.progress[0].pv, (std::vector<Move>{M("h2e2")}));
    EXPECT_EQ(outcome.finished->depth, 2);
    EXPECT_EQ(outcome.finished->centipawns, 30);
    EXPECT_EQ(outcome.finished->mateIn, 0);
    EXPECT_EQ(outcome.finished->pv, (std::vector<Move>{M("h2e2"), M("h7e7")}));

    outcome = Ask(*engine, FromFen(kStartFen, {M("h2e2")}), {200, 0, false});
    ASSERT_TRUE(outcome.finished) << outcome.failed.value_or("no answer");
    EXPECT_EQ(outcome.finished->mateIn, -2);
    EXPECT_LT(outcome.finished->centipawns, -20000);
    EXPECT_EQ(outcome.finished->pv, (std::vector<Move>{M("h7e7")}));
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

// The fake's log: a line "start <pid>" at each start, then each line it was sent.
QStringList Logged(const QString& log) {
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

int Starts(const QString& log) {
  return static_cast<int>(Logged(log).filter(QRegularExpression("^start ")).size());
}

// Sets FAKE_ENGINE_LOG for a test, to a file of its own.
class FakeLog {
 public:
  FakeLog() : path_(folder_.filePath("log")) { qputenv("FAKE_ENGINE_LOG", path_.toUtf8()); }
  ~FakeLog() { qunsetenv("FAKE_ENGINE_LOG"); }
  const QString& path() const { return path_; }

 private:
  QTemporaryDir folder_;
  QString path_;
};

// A program that never says uciok is given up after seconds, not the 20 s each later step of the
// start-up may take; by the client and the probe alike, both asked at once.
TEST_F(EngineClient, GivesUpOnAProgramThatNeverSaysUciok) {
  const auto engine = MakeUciEngine(Fake("nouci"));
  QElapsedTimer clock;
  clock.start();
  std::optional<std::string> failed;
  qint64 failedAt = 0;
  engine->Go(FromFen(kStartFen), {100, 0, false},
             {nullptr, [](const EngineReport&) { ADD_FAILURE() << "answered"; },
              [&](const std::string& message) {
                failed = message;
                failedAt = clock.elapsed();
              }});
  std::optional<QString> probed;
  qint64 probedAt = 0;
  const auto probe =
      ProbeEngine(testing::FakeEnginePath(), [&](const QString&, const QString& error) {
        probed = error;
        probedAt = clock.elapsed();
      });
  ASSERT_TRUE(RunUntil([&] { return failed && probed; }));
  EXPECT_NE(failed->find("「偽エンジン」は UCI で応答しませんでした"), std::string::npos)
      << *failed;
  EXPECT_NE(probed->toStdString().find("「fake_engine.sh」は UCI で応答しませんでした"),
            std::string::npos)
      << probed->toStdString();
  // It was waited for, and for less than the old 20 s.
  for (const qint64 at : {failedAt, probedAt}) {
    EXPECT_GT(at, 3000);
    EXPECT_LT(at, 15000);
  }
  EXPECT_EQ(Children(), 0);
}

// A prepared engine starts before it is asked, once: a question after its start-up, or during
// it, is answered by that process.
TEST_F(EngineClient, PreparedEnginesAnswerFromTheirOneStart) {
  const FakeLog log;
  for (const bool startedUp : {true, false}) {
    SCOPED_TRACE(startedUp ? "after the start-up" : "during the start-up");
    QFile::remove(log.path());
    const auto engine = MakeUciEngine(Fake("good"));
    engine->Prepare();
    EXPECT_FALSE(engine->Busy());
    if (startedUp) {
      // The last step of the start-up (the rank probe's ucinewgame, then isready) has been sent.
      ASSERT_TRUE(RunUntil([&] {
        const QStringList said = Logged(log.path());
        return said.size() >= 2 && said[said.size() - 2] == "ucinewgame" &&
               said.back() == "isready";
      }));
      EXPECT_EQ(Children(), 1);
    }
    const Outcome outcome = Ask(*engine, FromFen(kStartFen), {100, 0, false});
    ASSERT_TRUE(outcome.finished) << outcome.failed.value_or("no answer");
    EXPECT_EQ(outcome.finished->pv.at(0), M("h2e2"));
    EXPECT_EQ(Starts(log.path()), 1);
    EXPECT_EQ(Logged(log.path()).count("uci"), 1);
  }
}

// What goes wrong in a start-up nobody waits for is told to the next question, at once and after
// Go has returned, without starting the engine again; the question after that starts it again.
// A failure on its way is dropped by a stop, as any answer is.
TEST_F(EngineClient, TellsAPreparedStartUpsFailureToTheNextQuestion) {
  const FakeLog log;
  const auto engine = MakeUciEngine(Fake("chess"));
  // Prepared and failed: it was started and has been ended.
  auto prepareAndFail = [&](int starts) {
    engine->Prepare();
    ASSERT_TRUE(RunUntil([&] { return Starts(log.path()) == starts && Children() == 0; }));
    EXPECT_FALSE(engine->Busy());
  };
  prepareAndFail(1);
  std::optional<std::string> failed;
  engine->Go(FromFen(kStartFen), {100, 0, false},
             {nullptr, nullptr, [&](const std::string& message) { failed = message; }});
  EXPECT_FALSE(failed);
  EXPECT_TRUE(engine->Busy());
  ASSERT_TRUE(RunUntil([&] { return failed.has_value(); }));
  EXPECT_NE(failed->find("「偽エンジン」は象棋（シャンチー）に対応していません。"),
            std::string::npos)
      << *failed;
  EXPECT_FALSE(engine->Busy());
  EXPECT_EQ(Starts(log.path()), 1);

  Outcome again = Ask(*engine, FromFen(kStartFen), {100, 0, false});
  ASSERT_TRUE(again.failed);
  EXPECT_NE(again.failed->find("対応していません"), std::string::npos) << *again.failed;
  EXPECT_EQ(Starts(log.path()), 2);

  prepareAndFail(3);
  bool called = false;
  engine->Go(
      FromFen(kStartFen), {100, 0, false},
      {[&](const EngineReport&) { called = true; }, [&](const EngineReport&) { called = true; },
       [&](const std::string&) { called = true; }});
  engine->Stop();
  EXPECT_FALSE(engine->Busy());
  again = Ask(*engine, FromFen(kStartFen), {100, 0, false});
  ASSERT_TRUE(again.failed);
  EXPECT_EQ(Starts(log.path()), 4);
  EXPECT_FALSE(called);
}

// An engine that says more than any answer needs is dropped at once, with a glimpse of what it
// said, not read on until a watchdog runs out (a minute, for a search to a depth): bytes that
// never end a line, which would all be kept, a line longer than any engine needs though its
// answer follows, and lines without end, by the client and the probe.
TEST_F(EngineClient, DropsEnginesThatFloodTheirOutput) {
  struct Case {
    const char* mode;
    std::string said;
  };
  for (const Case& c : {Case{"flood", "（xxxxxxxxxxxxxxxxxxxxxxxx…）"},
                        Case{"long", "（info string xxxxxxxxxxxx…）"},
                        Case{"chatter", "（info string chatter）"}}) {
    SCOPED_TRACE(c.mode);
    const auto engine = MakeUciEngine(Fake(c.mode));
    QElapsedTimer clock;
    clock.start();
    const Outcome outcome = Ask(*engine, FromFen(kStartFen), {0, 20, false});
    ASSERT_TRUE(outcome.failed);
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_NE(outcome.failed->find("「偽エンジン」が理解できない応答をしました" + c.said),
              std::string::npos)
        << *outcome.failed;
    EXPECT_EQ(Children(), 0);
    EXPECT_FALSE(engine->Busy());
  }
  qputenv("FAKE_ENGINE_MODE", "chatter");
  std::optional<QString> probed;
  const auto probe = ProbeEngine(testing::FakeEnginePath(),
                                 [&](const QString&, const QString& error) { probed = error; });
  ASSERT_TRUE(RunUntil([&] { return probed.has_value(); }));
  EXPECT_NE(probed->toStdString().find("理解できない応答をしました（info string chatter）"),
            std::string::npos)
      << probed->toStdString();
}

// When process `pid` started, as /proc tells it, or nothing once it has ended: a zombie has, though
// its new parent may not have reaped it yet.
std::string StartTime(pid_t pid) {
  const std::vector<std::string> fields = testing::ProcessFields(std::to_string(pid));
  // The state is the 3rd field of the line, the start time its 22nd.
  if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X") return {};
  return fields[19];
}

bool Running(pid_t pid, const std::string& started) {
  return !started.empty() && StartTime(pid) == started;
}

// Killed outright, a program takes its engine with it: engine_child_host's engine, which has
// answered a question, ends within moments of the host, though the end of its input does not end
// it.
TEST_F(EngineClient, EnginesDieWithAKilledProgram) {
  qputenv("FAKE_ENGINE_MODE", "stays");
  QProcess host;
  host.start(testing::EngineChildHostPath(), {testing::FakeEnginePath()});
  ASSERT_TRUE(host.waitForStarted());
  QByteArray said;
  while (!said.contains('\n') && host.waitForReadyRead(30000)) said += host.readAllStandardOutput();
  const QList<QByteArray> words = said.trimmed().split(' ');
  ASSERT_EQ(words.size(), 2) << said.toStdString();
  ASSERT_EQ(words[0], "ready") << said.toStdString();
  const pid_t engine = words[1].toInt();
  const std::string started = StartTime(engine);
  ASSERT_FALSE(started.empty());
  // Should the engine outlive the test's checks, it is ended here, by its own id.
  struct Ender {
    pid_t pid;
    std::string started;
    ~Ender() {
      if (Running(pid, started)) kill(pid, SIGKILL);
    }
  } ender{engine, started};

  host.kill();
  ASSERT_TRUE(host.waitForFinished(10000));
  EXPECT_EQ(host.exitStatus(), QProcess::CrashExit);
  QElapsedTimer clock;
  clock.start();
  while (Running(engine, started) && clock.elapsed() < 10000) QThread::msleep(5);
  EXPECT_FALSE(Running(engine, started)) << "the engine outlived its program by 10 s";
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

SideControl Side(Millis main, Millis increment = 0, Millis byoyomi = 0, int periods = 1,
                 Millis moveCap = 0) {
  return {main, increment, byoyomi, periods, moveCap};
}

// Both clocks as they start, red to move.
ThinkingClock OnClock(const TimeControl& control) {
  ThinkingClock clock;
  clock.control = control;
  clock.clocks = StartingClocks(control);
  return clock;
}

// The last go command in the fake's log.
QString LastGo(const QString& log) {
  const QStringList go = Logged(log).filter(QRegularExpression("^go "));
  return go.isEmpty() ? QString() : go.back();
}

// On the clock an engine is told both clocks, the overhead taken off; Fairy-Stockfish, known by
// its name, the byoyomi as well (it adds it to the times), another the period under way as a move
// time once the main time is gone; the mover's time never reaches past its move cap.
TEST_F(EngineClient, TellsTheEngineTheClocks) {
  const FakeLog log;
  struct Case {
    const char* what;
    const char* name;  // the engine's id name
    ThinkingClock clock;
    const char* go;
  };
  const TimeControl fischer = TimeControl::Both(Side(60000, 1000));
  const TimeControl byoyomi = TimeControl::Both(Side(300000, 0, 30000));
  ThinkingClock resumed = OnClock(fischer);
  resumed.spent = 2000;
  resumed.overhead = 500;
  ThinkingClock blackOnHandicap = OnClock({{Side(600000), Side(60000, 5000)}});
  blackOnHandicap.redToMove = false;
  ThinkingClock mainGone = OnClock(byoyomi);
  mainGone.clocks[0].main = 0;
  ThinkingClock periodUnderWay = mainGone;
  periodUnderWay.spent = 12000;
  ThinkingClock secondPeriod = OnClock(TimeControl::Both(Side(0, 0, 10000, 3)));
  secondPeriod.spent = 14000;
  const std::vector<Case> cases = {
      {"Fischer", "Fake Engine", OnClock(fischer),
       "go wtime 59900 btime 59900 winc 1000 binc 1000"},
      {"Fischer to Fairy-Stockfish", "Fairy-Stockfish 14", OnClock(fischer),
       "go wtime 59900 btime 59900 winc 1000 binc 1000"},
      {"a move resumed, a longer overhead", "Fake Engine", resumed,
       "go wtime 57500 btime 59500 winc 1000 binc 1000"},
      {"black, a handicap by time", "Fake Engine", blackOnHandicap,
       "go wtime 599900 btime 59900 winc 0 binc 5000"},
      {"byoyomi to come", "Fairy-Stockfish 14", OnClock(byoyomi),
       "go wtime 299900 btime 299900 winc 0 binc 0 byoyomi 30000"},
      {"byoyomi to come, another engine", "Fake Engine", OnClock(byoyomi),
       "go wtime 299900 btime 299900 winc 0 binc 0"},
      {"in byoyomi", "Fairy-Stockfish 14", mainGone,
       "go wtime 1 btime 299900 winc 0 binc 0 byoyomi 29900"},
      {"in byoyomi, another engine", "Fake Engine", mainGone, "go movetime 29900"},
      {"in byoyomi, resumed", "Fake Engine", periodUnderWay, "go movetime 17900"},
      {"the second of three periods", "Fake Engine", secondPeriod, "go movetime 5900"},
      {"a move cap", "Fake Engine", OnClock(TimeControl::Both(Side(300000, 0, 0, 1, 10000))),
       "go wtime 9900 btime 299900 winc 0 binc 0"},
      {"a move cap with byoyomi", "Fairy-Stockfish 14",
       OnClock(TimeControl::Both(Side(300000, 0, 30000, 1, 40000))),
       "go wtime 9900 btime 299900 winc 0 binc 0 byoyomi 30000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qputenv("FAKE_ENGINE_NAME", c.name);
    const auto engine = MakeUciEngine(Fake("good"));
    EngineLimits limits{100, 0, false};
    limits.clock = c.clock;
    const EnginePosition position =
        c.clock.redToMove ? FromFen(kStartFen) : FromFen(kStartFen, {M("h2e2")});
    const Outcome outcome = Ask(*engine, position, limits);
    ASSERT_TRUE(outcome.finished) << outcome.failed.value_or("no answer");
    EXPECT_EQ(LastGo(log.path()).toStdString(), c.go);
  }
  qunsetenv("FAKE_ENGINE_NAME");
}

// An engine on the clock may think until its flag falls: one that answers after 7 s is waited
// for on a 20 s clock, though a move of 100 ms gives it up after 5 s more.
TEST_F(EngineClient, WaitsForAnEngineOnTheClockUntilItsFlag) {
  const auto engine = MakeUciEngine(Fake("late"));
  EngineLimits limits{100, 0, false};
  limits.clock = OnClock(TimeControl::Both(Side(20000)));
  const Outcome timed = Ask(*engine, FromFen(kStartFen), limits);
  ASSERT_TRUE(timed.finished) << timed.failed.value_or("no answer");
  EXPECT_EQ(timed.finished->pv.at(0), M("h2e2"));
  limits.clock.reset();
  const Outcome quick = Ask(*engine, FromFen(kStartFen), limits);
  ASSERT_TRUE(quick.failed);
  EXPECT_NE(quick.failed->find("時間内に応答しませんでした"), std::string::npos) << *quick.failed;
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
  fsf.write(("uci\nsetoption name UCI_Variant value xiangqi\nucinewgame\n" +
             UciPositionCommand(position.start, position.blackFirst, position.moves, 1) + "\n" +
             UciGoCommand(0, depth, false) + "\n")
                .c_str());
  std::string best;
  int score = 0;
  QByteArray buffer;
  while (best.empty() && fsf.waitForReadyRead(60000)) {
    buffer += fsf.readAllStandardOutput();
    qsizetype end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      const std::string line = buffer.left(end).trimmed().toStdString();
      buffer.remove(0, end + 1);
      if (const auto info = ReadUciInfo(line, 1); info && info->depth == depth && !info->mate)
        score = info->score;
      if (const auto said = UciBestMoveWord(line)) best = *said;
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
    Move m;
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
