// An outside engine as the computer: it plays black through the session's two beats, and when
// it lets the game down the player is told, the game stays as it was and the level plays on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session/game_session.h"
#include "session/texts.h"
#include "tests/session/engine_test_support.h"
#include "tests/support/board_text.h"
#include "tests/session/fake_engine.h"

namespace sorveta {
namespace {

using testing::ParseBoard;

using testing::Children;
using testing::RunUntil;

// Only what these checks look at: the messages, in order, and the status.
class Output final : public GameOutput {
 public:
  void ShowCell(int, int, int) override {}
  void ShowSelected(int, int, int) override {}
  void ShowStatus(const std::string& text) override { status = text; }
  void ShowRecordRow(int, const std::string&) override {}
  void ShowLastMove(int, int, int, int) override {}
  bool ShowMessage(const char* text, bool) override {
    messages.emplace_back(text);
    movesWhenTold.push_back(movesNow ? movesNow() : -1);
    return true;
  }
  void PlaySound(const char*) override {}
  void ShowBusy(bool) override {}
  void CommandsChanged() override {}

  std::string status;
  std::vector<std::string> messages;
  std::vector<int> movesWhenTold;
  std::function<int()> movesNow;
};

EngineConfig Fake(const char* mode, int millis = 300) {
  qputenv("FAKE_ENGINE_MODE", mode);
  EngineConfig config;
  config.path = testing::FakeEnginePath();
  config.name = "偽エンジン";
  config.millis = millis;
  return config;
}

class EngineOpponent : public ::testing::Test {
 protected:
  EngineOpponent() {
    random.Seed(11);
    out.movesNow = [this] { return session.record().Size(); };
    session.Start();
  }
  ~EngineOpponent() override {
    session.Stop();
    session.ChooseEngine(std::nullopt);
    EXPECT_EQ(Children(), 0) << "an engine outlived its game";
  }

  // Red's central cannon, then the computer's turn to its end: the status, the choice, the
  // highlight and the move.
  void CannonAndAnswer(const Move& cannon = {8, 8, 5, 8}) {
    const int before = session.record().Size();
    session.Press(cannon.fromFile, cannon.fromRank);
    session.Press(cannon.toFile, cannon.toRank);
    ASSERT_EQ(session.record().Size(), before + 1);
    ASSERT_TRUE(session.Timer2->isActive());
    session.Timer2Timer();
    EXPECT_EQ(out.status, texts::kThinking);
    ASSERT_TRUE(RunUntil([&] { return session.Timer1->isActive(); }));
    session.Timer1Timer();
    session.Timer1Timer();
    ASSERT_EQ(session.record().Size(), before + 2);
  }

  QTemporaryDir folder;
  Output out;
  ClockRandom random;
  GameSession session{out, random, folder.path()};
};

TEST_F(EngineOpponent, PlaysBlackThroughTheTwoBeats) {
  session.ChooseEngine(Fake("good"));
  CannonAndAnswer();
  // The fake answers the cannon with black's own central cannon (h7e7).
  EXPECT_EQ(session.record().Moves()[1].move, (Move{8, 3, 5, 3}));
  EXPECT_TRUE(session.record().Moves()[1].byComputer);
  EXPECT_EQ(out.status, texts::kYourTurnAfterComputer);
  EXPECT_TRUE(out.messages.empty());
  ASSERT_TRUE(session.engine().has_value());
  // The game written names the engine as black.
  const QString path = folder.filePath("saved.pgn");
  ASSERT_TRUE(session.WriteGame(path, nullptr));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("[Black \"偽エンジン\"]"));
  // A new game ends the process and starts the next at once.
  session.NewGame();
  EXPECT_EQ(Children(), 1);
}

// The engine starts when it is chosen, during the player's turn, not at the computer's.
TEST_F(EngineOpponent, StartsTheEngineWhenItIsChosen) {
  session.ChooseEngine(Fake("good"));
  EXPECT_EQ(Children(), 1);
  EXPECT_TRUE(session.RecordCommandsOpen());
  CannonAndAnswer();
  EXPECT_EQ(Children(), 1);
}

// However the engine fails, the message names it and says what it did; the game is as it was
// when the engine was asked, the choice goes back to the level, and the level answers.
TEST_F(EngineOpponent, FailingEnginesGiveWayToTheLevel) {
  struct Case {
    const char* mode;
    QString path;
    const char* said;
    int goodAnswers;  // answered before it fails
  };
  for (const Case& c : {Case{"illegal", testing::FakeEnginePath(), "指せない手", 0},
                        Case{"garbage", testing::FakeEnginePath(), "理解できない応答", 0},
                        Case{"crash", testing::FakeEnginePath(), "異常終了しました", 1},
                        Case{"silent", testing::FakeEnginePath(), "時間内に応答しませんでした", 0},
                        Case{"good", "/nonexistent/fake-engine", "起動できません", 0}}) {
    SCOPED_TRACE(c.mode);
    session.NewGame();
    out.messages.clear();
    out.movesWhenTold.clear();
    EngineConfig config = Fake(c.mode);
    config.path = c.path;
    session.ChooseEngine(config);
    if (c.goodAnswers > 0) CannonAndAnswer();
    const int before = session.record().Size();
    CannonAndAnswer(before == 0 ? Move{8, 8, 5, 8} : Move{2, 8, 2, 4});
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_NE(out.messages[0].find("「偽エンジン」"), std::string::npos) << out.messages[0];
    EXPECT_NE(out.messages[0].find(c.said), std::string::npos) << out.messages[0];
    EXPECT_NE(out.messages[0].find(texts::kEngineFallback), std::string::npos);
    // Told with red's move made and black's not yet: the game unchanged by the engine.
    EXPECT_EQ(out.movesWhenTold[0], before + 1);
    EXPECT_FALSE(session.engine().has_value());
    EXPECT_EQ(session.level(), Level::kNovice);
    EXPECT_EQ(Children(), 0);
  }
}

// Between the engine's failure and its telling, the turn stays the computer's. Were it free for
// that moment, a change of choice in it would drop the failure and black would never answer.
// Every event the loop delivers is watched, so the moment cannot slip between two looks.
TEST_F(EngineOpponent, TheTurnStaysTheComputersUntilAFailureIsTold) {
  class EveryEvent final : public QObject {
   public:
    explicit EveryEvent(std::function<void()> look) : look_(std::move(look)) {
      QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent*) override {
      look_();
      return false;
    }

   private:
    std::function<void()> look_;
  };
  EngineConfig config = Fake("good");
  config.path = "/nonexistent/fake-engine";
  session.ChooseEngine(config);
  session.Press(8, 8);
  session.Press(5, 8);
  session.Timer2Timer();
  int freeLooks = 0;
  {
    EveryEvent watch([&] {
      if (session.record().Size() == 1 && !session.Timer1->isActive() && !session.Thinking())
        ++freeLooks;
    });
    ASSERT_TRUE(RunUntil([&] { return session.Timer1->isActive(); }));
  }
  EXPECT_EQ(freeLooks, 0);
  EXPECT_EQ(out.messages.size(), 1u);
}

// A change of choice while the engine thinks ends it and asks the new choice at once.
TEST_F(EngineOpponent, AChangeWhileThinkingAsksTheNewChoice) {
  session.ChooseEngine(Fake("silent", 60000));
  session.Press(8, 8);
  session.Press(5, 8);
  session.Timer2Timer();
  ASSERT_TRUE(session.Thinking());
  EXPECT_EQ(Children(), 1);
  session.ChooseEngine(std::nullopt);
  EXPECT_EQ(Children(), 0);
  // 入門 answers on the spot: its move is staged for the beats.
  EXPECT_TRUE(session.Timer1->isActive());
  session.Timer1Timer();
  session.Timer1Timer();
  EXPECT_EQ(session.record().Size(), 2);
  EXPECT_TRUE(out.messages.empty());
}

// Against Fairy-Stockfish when the computer opens: it is asked as black, from the start.
TEST_F(EngineOpponent, OpensAsBlackWhenTheComputerGoesFirst) {
  const char* fsf = "/usr/games/fairy-stockfish";
  if (access(fsf, X_OK) != 0) GTEST_SKIP() << "fairy-stockfish is not installed";
  EngineConfig config;
  config.path = fsf;
  config.name = "Fairy-Stockfish";
  config.depth = 3;
  session.ChooseEngine(config);
  session.ChooseComputerFirst();
  session.Restart();
  ASSERT_TRUE(session.Timer2->isActive());
  session.Timer2Timer();
  ASSERT_TRUE(RunUntil([&] { return session.Timer1->isActive() || !out.messages.empty(); }));
  ASSERT_TRUE(out.messages.empty()) << out.messages[0];
  session.Timer1Timer();
  session.Timer1Timer();
  ASSERT_EQ(session.record().Size(), 1);
  const Move opening = session.record().Moves()[0].move;
  EXPECT_TRUE(IsLegalMove(session.record().Start().board, opening, false));
  EXPECT_EQ(out.status, texts::kYourTurnAfterComputer);
}

// Fairy-Stockfish as the computer with the player on black's side: it opens as red. Under the
// Asian rules it answers a draw offer by its own verdict: yes when it stands worse, no when better.
TEST_F(EngineOpponent, FairyStockfishPlaysRedAndAnswersADrawOffer) {
  const char* fsf = "/usr/games/fairy-stockfish";
  if (access(fsf, X_OK) != 0) GTEST_SKIP() << "fairy-stockfish is not installed";
  EngineConfig config;
  config.path = fsf;
  config.name = "Fairy-Stockfish";
  config.depth = 6;
  session.ChooseEngine(config);
  session.SetConditions({.computerFirst = true, .playerBlack = true});
  session.NewGame();
  session.Restart();
  ASSERT_TRUE(RunUntil([&] { return session.record().Size() == 1 || !out.messages.empty(); }));
  ASSERT_TRUE(out.messages.empty()) << out.messages[0];
  EXPECT_TRUE(IsLegalMove(session.record().Start().board, session.record().Moves()[0].move, true));
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));

  struct Case {
    const char* board;  // red (the player) to move
    Move move;
    const char* answer;
  } const cases[] = {
      {"...k.....\n.........\n.........\n.........\n.........\n"
       "R........\n........R\n.........\n.........\n....K....\n",
       {1, 6, 1, 5}, texts::kAgreedDraw},
      {"r..k....r\n.........\n.........\n.........\n.........\n"
       ".........\n.........\n.........\n.........\n...AK....\n",
       {4, 10, 5, 9}, texts::kDrawDeclined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    session.SetConditions({.rules = RuleSet::kAsian});
    session.NewGame();
    session.state().board = ParseBoard(c.board);
    session.Press(c.move.fromFile, c.move.fromRank);
    session.Press(c.move.toFile, c.move.toRank);
    ASSERT_TRUE(RunUntil([&] { return session.record().Size() == 2 || !out.messages.empty(); }));
    ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
    out.messages.clear();
    ASSERT_TRUE(session.OfferDrawOpen());
    session.OfferDraw();
    ASSERT_TRUE(RunUntil([&] { return !out.messages.empty(); }));
    EXPECT_EQ(out.messages[0], c.answer);
  }
}

}  // namespace
}  // namespace sorveta
