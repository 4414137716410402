// Whole games on the clock, with a time source the tests move by hand: every control, the flag,
// take-back, the pause, the computer's beats, and a game resumed from its file.
#include <QFile>
#include <algorithm>

#include "record/clock_text.h"
#include "session/game_history.h"
#include "session/texts.h"
#include "tests/session/session_fixture.h"

namespace sorveta {
namespace {

constexpr Millis kSecond = 1000;

struct FakeTime final : TimeSource {
  Millis Now() const override { return now; }
  Millis now = 1'000'000;
};

const Move kRedCannon{2, 8, 5, 8};
const Move kBlackCannon{2, 3, 5, 3};
const Move kRedHorse{8, 10, 7, 8};
const Move kBlackHorse{8, 1, 7, 3};

SideControl Control(Millis main, Millis increment = 0, Millis byoyomi = 0, int periods = 1) {
  return {main * kSecond, increment * kSecond, byoyomi * kSecond, periods};
}

class ClockSessionTest : public ::testing::Test {
 protected:
  ClockSessionTest() {
    random.Seed(7);
    session.Start();
  }
  ~ClockSessionTest() override { session.Stop(); }

  // A new game of the mode on the clock.
  void NewTimedGame(bool twoPlayers, const SideControl& control) {
    MatchConditions conditions;
    conditions.twoPlayers = twoPlayers;
    conditions.timeControl = TimeControl::Both(control);
    session.SetConditions(conditions);
    session.NewGame();
  }
  void Spend(Millis millis) {
    time.now += millis;
    session.ClockTick();
  }
  void MakeMove(const Move& m) {
    session.Press(m.fromFile, m.fromRank);
    session.Press(m.toFile, m.toRank);
  }
  ClockFace Face(int side) const { return session.Clocks()->faces[side]; }
  const MoveNotes& NotesOf(int k) const {
    return session.record().Tree().Node(session.record().NodeAt(k)).notes;
  }
  int Told(const std::string& text) const {
    std::string told = "tell ";
    told += text;
    return static_cast<int>(std::count(out.log.begin(), out.log.end(), told));
  }

  QTemporaryDir folder;
  RecordingOutput out;
  ClockRandom random;
  FakeTime time;
  GameSession session{out, random, folder.path(), &time};
};

TEST_F(ClockSessionTest, NoControlNoClocks) {
  EXPECT_EQ(session.Clocks(), std::nullopt);
  EXPECT_FALSE(session.PauseOpen());
  MakeMove(kRedCannon);
  EXPECT_EQ(NotesOf(1).clock, std::nullopt);
}

// Two players share the pair: each move stops the mover's clock and starts the other's, and the
// side whose time runs out loses, told, kept and listed with the reason.
TEST_F(ClockSessionTest, SuddenDeathEndsByTheFlag) {
  NewTimedGame(true, Control(5));
  EXPECT_EQ(session.Clocks()->running, 0);
  time.now += 2 * kSecond;
  MakeMove(kRedCannon);
  EXPECT_EQ(session.Clocks()->running, 1);
  EXPECT_EQ(Face(0).shown, 3 * kSecond);
  EXPECT_EQ(NotesOf(1).clock, 3 * kSecond);
  EXPECT_EQ(NotesOf(1).spent, 2 * kSecond);
  Spend(4999);
  EXPECT_EQ(Told(texts::kTimeoutBlackLoses), 0);
  EXPECT_EQ(Face(1).shown, 1);
  Spend(1);
  EXPECT_EQ(Told(texts::kTimeoutBlackLoses), 1);
  // A new game follows, its clocks full.
  EXPECT_EQ(session.record().Size(), 0);
  EXPECT_EQ(Face(0).shown, 5 * kSecond);

  const std::vector<KeptGame> games = ListKeptGames(session.GamesFolder());
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games.front().result.toStdString(), "紅方勝ち");
  EXPECT_EQ(games.front().reason.toStdString(), texts::kTimeoutBlackLoses);
  QFile kept(games.front().path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  const std::string text = kept.readAll().toStdString();
  EXPECT_NE(text.find("[TimeControl \"5\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("[%clk 0:00:03]"), std::string::npos) << text;
  EXPECT_NE(text.find("[Result \"1-0\"]"), std::string::npos) << text;
}

// A move made after the time ran out, before the tick came to say so, is too late.
TEST_F(ClockSessionTest, AMoveAfterTheTimeRanOutLoses) {
  NewTimedGame(true, Control(5));
  time.now += 5 * kSecond;
  MakeMove(kRedCannon);
  EXPECT_EQ(Told(texts::kTimeoutRedLoses), 1);
  EXPECT_EQ(session.record().Size(), 0);
}

TEST_F(ClockSessionTest, IncrementAndByoyomiAsTheGamePlays) {
  NewTimedGame(true, Control(60, 5));
  time.now += 10 * kSecond;
  MakeMove(kRedCannon);
  EXPECT_EQ(Face(0).shown, 55 * kSecond);

  // Ten seconds of main time, then 30-second periods, two of them.
  NewTimedGame(true, Control(10, 0, 30, 2));
  time.now += 45 * kSecond;  // the main time and 35 s: one period gone
  MakeMove(kRedCannon);
  EXPECT_EQ(Face(0), (ClockFace{30 * kSecond, true, 1, std::nullopt, false}));
  time.now += kSecond;
  MakeMove(kBlackCannon);
  Spend(29 * kSecond);
  EXPECT_EQ(Face(0).shown, kSecond);
  Spend(kSecond);
  EXPECT_EQ(Told(texts::kTimeoutRedLoses), 1);
}

// The byoyomi's last 10, 5, 3, 2 and 1 seconds each sound the tone once, in every period.
TEST_F(ClockSessionTest, TheLastSecondsOfByoyomiSoundATone) {
  NewTimedGame(true, Control(0, 0, 30, 2));
  std::string tone = "sound ";
  tone += texts::kByoyomiSound;
  const auto tones = [&] { return std::count(out.log.begin(), out.log.end(), tone); };
  for (Millis at = 100; at <= 30 * kSecond; at += 100) {
    time.now += 100;
    session.ClockTick();
  }
  EXPECT_EQ(tones(), 5);
  EXPECT_EQ(Face(0).periods, 1);
  for (Millis at = 100; at <= 20 * kSecond; at += 100) Spend(100);
  EXPECT_EQ(tones(), 6) << "10 s left in the second period";
  session.SetSoundOn(false);
  Spend(6 * kSecond);
  EXPECT_EQ(tones(), 6) << "sound off";
}

// 待った brings both clocks back to what they read at that point; the clock then runs from there.
TEST_F(ClockSessionTest, TakeBackRestoresBothClocks) {
  NewTimedGame(true, Control(60));
  time.now += 10 * kSecond;
  MakeMove(kRedCannon);
  time.now += 20 * kSecond;
  MakeMove(kBlackCannon);
  time.now += 5 * kSecond;
  MakeMove(kRedHorse);
  time.now += 7 * kSecond;
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(session.record().Cursor(), 2);
  EXPECT_EQ(session.Clocks()->running, 0);
  EXPECT_EQ(Face(0).shown, 50 * kSecond);
  EXPECT_EQ(Face(1).shown, 40 * kSecond);
  time.now += 3 * kSecond;
  MakeMove(kRedHorse);
  EXPECT_EQ(NotesOf(3).spent, 3 * kSecond);
  EXPECT_EQ(Face(0).shown, 47 * kSecond);
  ASSERT_TRUE(session.Undo());
  ASSERT_TRUE(session.Redo());
  EXPECT_EQ(Face(0).shown, 47 * kSecond);
  EXPECT_EQ(session.Clocks()->running, 1);
}

// Paused, both clocks stop and the board takes no move; resumed, the clock goes on from where it
// stopped.
TEST_F(ClockSessionTest, PauseStopsTheClocksAndThePlay) {
  NewTimedGame(true, Control(60));
  time.now += 3 * kSecond;
  ASSERT_TRUE(session.PauseOpen());
  session.SetPaused(true);
  EXPECT_TRUE(session.Clocks()->paused);
  EXPECT_EQ(session.Clocks()->running, -1);
  EXPECT_EQ(out.status, texts::kPausedStatus);
  time.now += 100 * kSecond;
  EXPECT_EQ(Face(0).shown, 57 * kSecond);
  MakeMove(kRedCannon);
  EXPECT_EQ(session.record().Size(), 0);
  session.SetPaused(false);
  time.now += 2 * kSecond;
  EXPECT_EQ(Face(0).shown, 55 * kSecond);
  MakeMove(kRedCannon);
  EXPECT_EQ(NotesOf(1).spent, 5 * kSecond);
}

// The computer's clock runs while it thinks; the two beats that show its move are not charged,
// and the player's clock starts only when the move is on the board.
TEST_F(ClockSessionTest, TheComputerIsChargedItsThinkingNotItsBeats) {
  session.SetLevel(Level::kBeginner);
  NewTimedGame(false, Control(60));
  time.now += kSecond;
  MakeMove(kRedCannon);
  ASSERT_TRUE(RunUntil([&] { return session.Thinking(); }));
  EXPECT_EQ(session.Clocks()->running, 1);
  // Nothing is handed back while the test does not run the event loop.
  time.now += 2 * kSecond;
  ASSERT_TRUE(RunUntil([&] { return session.Timer1->isActive(); }));
  EXPECT_EQ(session.Clocks()->running, -1);
  time.now += 5 * kSecond;
  EXPECT_EQ(Face(1).shown, 58 * kSecond);
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
  EXPECT_EQ(NotesOf(2).spent, 2 * kSecond);
  EXPECT_EQ(session.Clocks()->running, 0);
  EXPECT_EQ(Face(0).shown, 59 * kSecond);
}

TEST_F(ClockSessionTest, TheComputerLosesOnTimeWhileThinking) {
  session.SetLevel(Level::kAdvanced);
  NewTimedGame(false, Control(30));
  MakeMove(kRedCannon);
  ASSERT_TRUE(RunUntil([&] { return session.Thinking(); }));
  Spend(30 * kSecond);
  EXPECT_EQ(Told(texts::kTimeoutBlackLoses), 1);
  EXPECT_FALSE(session.Thinking());
  EXPECT_EQ(session.record().Size(), 0);
}

// Under the Asian rules a side with nothing to mate with cannot win on time.
TEST_F(ClockSessionTest, UnderTheAsianRulesAFlagAgainstBareMaterialDraws) {
  MatchConditions conditions;
  conditions.twoPlayers = true;
  conditions.rules = RuleSet::kAsian;
  conditions.timeControl = TimeControl::Both(Control(5));
  session.SetConditions(conditions);
  session.NewGame();
  // Red keeps a chariot, black only its general and an advisor.
  ASSERT_TRUE(session.BeginSetup(ParseBoard("...ak....\n.........\n.........\n.........\n"
                                            ".........\n.........\n.........\n.........\n"
                                            "R........\n...K.....\n"),
                                 false));
  ASSERT_TRUE(session.StartFromSetup());
  time.now += 5 * kSecond;
  session.ClockTick();
  EXPECT_EQ(Told(texts::kTimeoutRedDraws), 1);
  EXPECT_EQ(ListKeptGames(session.GamesFolder()).front().result.toStdString(), "引き分け");
}

// A control chosen holds for the game in progress only while it has no move.
TEST_F(ClockSessionTest, AControlChosenMidGameWaitsForTheNextGame) {
  MatchConditions conditions;
  conditions.twoPlayers = true;
  session.SetConditions(conditions);
  session.NewGame();
  session.ChooseTimeControl(TimeControl::Both(Control(300)));
  EXPECT_EQ(Face(0).shown, 300 * kSecond);
  MakeMove(kRedCannon);
  session.ChooseTimeControl(std::nullopt);
  EXPECT_TRUE(session.Clocks().has_value());
  session.NewGame();
  EXPECT_EQ(session.Clocks(), std::nullopt);
}

// The game written as the program ends keeps the time spent on the move under way; read again,
// it opens paused with the clocks as they were.
TEST_F(ClockSessionTest, AResumedGameKeepsTheTimesLeft) {
  NewTimedGame(true, Control(60));
  time.now += 10 * kSecond;
  MakeMove(kRedCannon);
  time.now += 7 * kSecond;
  session.Stop();

  GameFileRead read = ReadGameFile(session.AutosavePath());
  ASSERT_TRUE(read.record) << read.error.toStdString();
  EXPECT_NE(FindTag(read.record->Tags(), "Clock"), nullptr);
  session.Adopt(std::move(*read.record));
  EXPECT_TRUE(session.Paused());
  EXPECT_EQ(FindTag(session.record().Tags(), "Clock"), nullptr);
  EXPECT_EQ(Face(0).shown, 50 * kSecond);
  EXPECT_EQ(Face(1).shown, 53 * kSecond);
  EXPECT_FALSE(session.PressOpen());
  session.SetPaused(false);
  time.now += 3 * kSecond;
  EXPECT_EQ(Face(1).shown, 50 * kSecond);
  MakeMove(kBlackCannon);
  EXPECT_EQ(NotesOf(2).spent, 10 * kSecond);
}

}  // namespace
}  // namespace sorveta
