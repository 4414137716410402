#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <atomic>
#include <semaphore>

#include "app/texts.h"
#include "platform/screen_cursor.h"
#include "session/texts.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

// Holds the computer's thinking at its first random draw until the test lets it go, so the test
// can look at the window while the thinking is certainly under way.
struct ThinkingGate {
  void HoldIn(ScriptedRandom& random) {
    random.onDraw = [this] {
      if (!passed.exchange(true)) {
        reached.release();
        go.acquire();
      }
    };
  }
  std::atomic<bool> passed{false};
  std::binary_semaphore reached{0};
  std::binary_semaphore go{0};
};

class LevelTest : public ::testing::Test {
 protected:
  ~LevelTest() override { SetScreenCursor(ScreenCursor::crDefault); }
  void HumanMoveThenThink() {
    f.Press(3, 7);
    f.Press(3, 6);
    ASSERT_EQ(s.computerTurn, 1);
    form.Timer2Timer();
  }
  FormFixture f;
  TForm1& form = f.form;
  GameState& s = form.state();
  GamePoint& p = form.session().point();
};

TEST_F(LevelTest, FourLevelsBeforeHelpRememberedAcrossStarts) {
  const QList<QAction*> bar = form.menuBar()->actions();
  ASSERT_GE(bar.size(), 6);
  // 強さ, then 検討 and 表示 before ヘルプ.
  EXPECT_EQ(bar[bar.size() - 4]->menu(), form.strength);
  EXPECT_EQ(bar[bar.size() - 3]->menu(), form.kentou);
  EXPECT_EQ(form.strength->title().toStdString(), texts::kLevelMenu);
  std::vector<std::string> captions;
  for (QAction* item : form.strength->actions()) captions.push_back(item->text().toStdString());
  // The four levels first; the engines and their manager follow under separators.
  EXPECT_EQ(captions, (std::vector<std::string>{"入門(&1)", "初級(&2)", "中級(&3)", "上級(&4)", "",
                                                "", "エンジンの管理…"}));
  EXPECT_EQ(form.level(), Level::kNovice);
  EXPECT_TRUE(form.levelItems[0]->isChecked());

  f.Click(form.levelItems[3]);
  EXPECT_EQ(form.level(), Level::kAdvanced);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form.levelItems[i]->isChecked(), i == 3) << i;
  f.Click(form.levelItems[3]);  // choosing it again keeps it
  EXPECT_TRUE(form.levelItems[3]->isChecked());

  TForm1 next(Services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()});
  EXPECT_EQ(next.level(), Level::kAdvanced);
  EXPECT_TRUE(next.levelItems[3]->isChecked());
}

TEST_F(LevelTest, AStrongerLevelThinksWhileTheWindowGoesOn) {
  f.Click(form.levelItems[1]);
  ThinkingGate gate;
  gate.HoldIn(f.random);
  HumanMoveThenThink();
  gate.reached.acquire();

  // The turn's first beat: the thinking status and the hourglass; presses are refused.
  EXPECT_TRUE(form.Thinking());
  EXPECT_EQ(p.statusText, texts::kThinking);
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crHourGlass);
  f.Press(5, 7);
  EXPECT_EQ(s.selFile, 0);
  // The window's own work goes on meanwhile: timers fire, a resize lays the board out again.
  int ticks = 0;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&ticks] { ++ticks; });
  probe.start(5);
  EXPECT_TRUE(RunEventsUntil([&ticks] { return ticks > 0; }));
  f.SetClientSize(700, 12 * 40);
  EXPECT_EQ(form.view().cellSize(), 40);
  EXPECT_TRUE(form.Thinking());

  gate.go.release();
  ASSERT_TRUE(RunEventsUntil([&] { return form.Timer1->isActive(); }));
  EXPECT_FALSE(form.Thinking());
  EXPECT_EQ(s.plyCount, 2);
  const int from = s.board[s.compFromFile][s.compFromRank];
  EXPECT_GE(from, kBlackGeneral);
  form.Timer1Timer();
  form.Timer1Timer();
  EXPECT_EQ(s.board[s.compToFile][s.compToRank], from);
  EXPECT_EQ(p.recordLines[2].substr(0, 4), "002:");
  EXPECT_EQ(s.computerTurn, 0);
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crDefault);
}

// Every way out of a turn at a stronger level, at every stage: nothing of the abandoned turn
// comes back afterwards.
TEST(LevelTurn, EveryWayOutLeavesNothingBehind) {
  enum Stage { kTimer2Pending, kThinking, kHighlighted };
  struct Case {
    const char* what;
    Stage stage;
    std::function<void(FormFixture&)> leave;
    bool newGame;  // whether the start position is set up again
  } const cases[] = {
      {"restart before the thinking", kTimer2Pending, [](FormFixture& g) { g.Click(g.form.syoki); },
       true},
      {"restart while thinking", kThinking, [](FormFixture& g) { g.Click(g.form.syoki); }, true},
      {"restart at the highlight", kHighlighted, [](FormFixture& g) { g.Click(g.form.syoki); },
       true},
      {"handicap while thinking", kThinking, [](FormFixture& g) { g.Click(g.form.ryousya); }, true},
      {"two players while thinking", kThinking, [](FormFixture& g) { g.Click(g.form.ningen); },
       false},
      {"level while thinking", kThinking, [](FormFixture& g) { g.Click(g.form.levelItems[0]); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormFixture g;
    g.Click(g.form.levelItems[2]);
    ThinkingGate gate;
    gate.HoldIn(g.random);
    g.Press(3, 7);
    g.Press(3, 6);
    if (c.stage != kTimer2Pending) {
      g.form.Timer2Timer();
      gate.reached.acquire();
    }
    gate.go.release();  // the thread may finish or be stopped: either way its move is dropped
    if (c.stage == kHighlighted) {
      ASSERT_TRUE(RunEventsUntil([&] { return g.form.Timer1->isActive(); }));
      g.form.Timer1Timer();
    }
    const Grid before = g.form.state().board;
    c.leave(g);
    EXPECT_FALSE(g.form.Thinking());
    // The thread is joined, so a choice it sent back is already waiting: deliver it now.
    DeliverPostedEvents();
    if (std::string_view(c.what) == "level while thinking") {
      // 入門 chooses at once, in the window's thread, and shows its move as ever.
      EXPECT_TRUE(g.form.Timer1->isActive());
      continue;
    }
    EXPECT_FALSE(g.form.Timer1->isActive());
    EXPECT_FALSE(g.form.Timer2->isActive());
    EXPECT_EQ(g.form.state().computerTurn, 0);
    EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crDefault);
    if (c.newGame) {
      EXPECT_EQ(g.form.state().plyCount, 0);
      EXPECT_EQ(g.form.session().point().recordLines[1], "");
    } else {
      EXPECT_EQ(g.form.state().board, before);
    }
  }
}

TEST(LevelTurn, QuitAndClosingWhileThinking) {
  {
    FormFixture g;
    g.Click(g.form.levelItems[3]);
    g.Press(3, 7);
    g.Press(3, 6);
    g.form.Timer2Timer();
    ASSERT_TRUE(g.form.Thinking());
    QTimer::singleShot(0, &g.form, [&g] { g.Click(g.form.owari); });
    EXPECT_EQ(ExecGuarded(), 0);
    EXPECT_FALSE(g.form.Thinking());
  }
  // The window goes while its computer thinks: the thread is stopped with it, the hourglass
  // goes, and a choice the thread may have sent back is dropped (a sanitizer build sees a
  // window that is gone being used).
  FormFixture owner;
  ThinkingGate gate;
  gate.HoldIn(owner.random);
  auto form =
      std::make_unique<TForm1>(Services{owner.messages, owner.sound, owner.help, &owner.random,
                                        &owner.files, owner.dataFolder.path()});
  form->show();
  form->LevelClick(Level::kIntermediate);
  form->FormResize();
  const int c = form->view().cellSize();
  ASSERT_GT(c, 0);
  form->FormMouseDown(3 * c + c / 2, 7 * c + c / 2);
  form->FormMouseDown(3 * c + c / 2, 6 * c + c / 2);
  form->Timer2Timer();
  gate.reached.acquire();
  ASSERT_TRUE(form->Thinking());
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crHourGlass);
  gate.go.release();
  form.reset();
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crDefault);
  DeliverPostedEvents();
}

}  // namespace
}  // namespace sorveta::testing
