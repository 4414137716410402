/*
 * Drives the main window's menus and checks the game state, the status text, and the marks and
 * enabling of the items. Clicks and board presses go through the fixture, while some tests call
 * the form's handlers directly, so no test waits for a timer to fire. A red move against the
 * computer starts Timer2, whose handler chooses the reply and starts Timer1; two Timer1 steps then
 * finish the turn. Tests that want a move without that chain switch to two players first.
 */
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/screen_cursor.h"
#include "tests/support/board_text.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

const std::string kWaiting = "対局再開でスタートします";

class MenuTest : public ::testing::Test {
 protected:
  // The first press selects the soldier on file 3, rank 7, and the second moves it to rank 6, so
  // this works once from the start position with red to move.
  void RedMove() {
    f.Press(3, 7);
    f.Press(3, 6);
  }
  std::vector<bool> ConditionsEnabled() {
    std::vector<bool> enabled;
    for (QAction* item : {form.sen, form.gote, form.hirate, form.syaoti, form.ryousya})
      enabled.push_back(item->isEnabled());
    return enabled;
  }
  // The fixture must stay declared first: members are initialized in declaration order, and the
  // references below bind into it.
  FormFixture f;
  TForm1& form = f.form;
  GameState& s = form.state();
  GamePoint& p = form.session().point();
  const std::vector<bool> allOn = {true, true, true, true, true};
  const std::vector<bool> allOff = {false, false, false, false, false};
};

TEST_F(MenuTest, RestartAsksOnlyAfterAMove) {
  form.syokiClick();
  EXPECT_TRUE(f.messages.shown.empty());
  f.Click(form.ningen);  // two players, so no computer turn starts
  RedMove();
  // The Cancel serves the first restart only, which leaves the soldier on rank 6 and the ply count
  // at 1; the second restart goes through.
  f.messages.answers = {IDCANCEL};
  f.Click(form.syoki);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.toStdString(), "現在の局面を破棄します");
  EXPECT_EQ(f.messages.shown[0].caption.toStdString(), "Sorveta Ver2");
  EXPECT_EQ(s.board[3][6], kRedSoldier);
  EXPECT_EQ(s.plyCount, 1);
  f.Click(form.syoki);
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
  EXPECT_EQ(s.plyCount, 0);
  EXPECT_EQ(p.statusText, "紅方の番です");
}

TEST_F(MenuTest, TheWaitingStateAndItsWaysOut) {
  f.Click(form.gote);
  EXPECT_TRUE(form.gote->isChecked());
  EXPECT_FALSE(form.sen->isChecked());
  // A ply count of -1 marks the wait for a restart, apart from 0, a game ready for its first move.
  EXPECT_EQ(s.plyCount, -1);
  EXPECT_EQ(p.statusText, kWaiting);

  f.Click(form.sen);
  EXPECT_EQ(s.plyCount, 0);
  // The padding is part of the text and is compared exactly, full-width and plain spaces alike.
  EXPECT_EQ(p.statusText, "あなたの番です\u3000\u3000\u3000   \u3000\u3000");
  RedMove();
  EXPECT_EQ(s.plyCount, 1);
}

TEST_F(MenuTest, TwoPlayersFromTheWaitingState) {
  f.Click(form.gote);
  f.Click(form.ningen);
  EXPECT_TRUE(form.ningen->isChecked());
  EXPECT_FALSE(form.sente->isChecked());
  EXPECT_EQ(s.plyCount, 0);
  EXPECT_EQ(p.statusText, "紅方の番です\u3000   \u3000\u3000");
  RedMove();
  EXPECT_EQ(s.turnSide, 1);
  // In two-player play the first-mover mark changes nothing: red opens every new game.
  form.NewGame();
  EXPECT_EQ(s.plyCount, 0);
  EXPECT_EQ(p.statusText, "紅方の番です");
}

TEST_F(MenuTest, ComputerModeWithTheComputerFirstWaitsForOneRestart) {
  f.Click(form.ningen);
  // The order matters: the mark set here is what sends the later switch to computer mode into the
  // waiting state.
  f.Click(form.gote);  // only the mark moves in two-player play
  EXPECT_EQ(s.plyCount, 0);
  EXPECT_EQ(p.statusText, "紅方の番です\u3000   \u3000\u3000");
  f.Click(form.sente);
  EXPECT_EQ(s.plyCount, -1);
  EXPECT_EQ(p.statusText, kWaiting);
  f.Click(form.syoki);
  // No move has been made, so there is nothing to ask about. The board is still at its start
  // because Timer2 has only been started.
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_TRUE(form.Timer2->isActive());
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
}

TEST_F(MenuTest, ComputerModeWithTheHumanFirst) {
  f.Click(form.ningen);
  f.Click(form.sente);
  EXPECT_EQ(s.plyCount, 0);
  EXPECT_EQ(p.statusText, "あなたの番です\u3000\u3000\u3000\u3000\u3000");
}

TEST_F(MenuTest, ItemsThatAlreadyCarryTheirMarkDoNothing) {
  f.Click(form.ningen);
  RedMove();
  const Grid board = s.board;
  const std::string status = p.statusText;
  // Each of the three is the marked item of its own group: mode, first mover and handicap.
  for (QAction* item : {form.ningen, form.sen, form.hirate}) {
    f.Click(item);
    EXPECT_TRUE(item->isChecked());
  }
  EXPECT_TRUE(SamePosition(s.board, board));
  EXPECT_EQ(s.plyCount, 1);
  EXPECT_EQ(p.statusText, status);
  // gote is refused once a move has been made.
  f.Click(form.gote);
  EXPECT_FALSE(form.gote->isChecked());
}

TEST_F(MenuTest, EnablingFollowsTheGameWhenTheMenusOpen) {
  // Enabling is brought up to date by these two handlers, so each check calls them first:
  // gameClick for the modes, zyoukenClick for the five conditions.
  form.gameClick();
  form.zyoukenClick();
  EXPECT_TRUE(form.ningen->isEnabled() && form.sente->isEnabled());
  EXPECT_EQ(ConditionsEnabled(), allOn);

  RedMove();  // the computer's turn begins: Timer2 runs
  form.zyoukenClick();
  EXPECT_EQ(ConditionsEnabled(), allOn) << "left alone while a timer runs";
  form.gameClick();
  EXPECT_FALSE(form.ningen->isEnabled() || form.sente->isEnabled());

  // After these three calls the computer's turn is over and no timer holds the conditions back, so
  // the moves already made now disable them.
  form.Timer2Timer();
  form.Timer1Timer();
  form.Timer1Timer();
  form.zyoukenClick();
  EXPECT_EQ(ConditionsEnabled(), allOff);
  EXPECT_TRUE(form.syoki->isEnabled() && form.oto->isEnabled() && form.owari->isEnabled());

  f.Click(form.syoki);
  form.gameClick();
  form.zyoukenClick();
  EXPECT_TRUE(form.ningen->isEnabled() && form.sente->isEnabled());
  EXPECT_EQ(ConditionsEnabled(), allOn);
}

TEST_F(MenuTest, AHandicapStartsANewGameAtOnce) {
  f.Click(form.ningen);
  RedMove();
  // Set by hand to show that a new game also puts the cursor back.
  SetScreenCursor(ScreenCursor::crHourGlass);
  f.Click(form.ryousya);
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_TRUE(form.ryousya->isChecked());
  EXPECT_FALSE(form.hirate->isChecked() || form.syaoti->isChecked());
  // The handicap takes both chariots off rank 10, files 1 and 9; syaoti below takes only the one
  // on file 1, and hirate takes none.
  EXPECT_EQ(s.board[1][10], kEmpty);
  EXPECT_EQ(s.board[9][10], kEmpty);
  EXPECT_EQ(s.board[3][7], kRedSoldier);
  EXPECT_EQ(s.plyCount, 0);
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crDefault);
  f.Click(form.syaoti);
  EXPECT_EQ(s.board[1][10], kEmpty);
  EXPECT_EQ(s.board[9][10], kRedChariot);
  f.Click(form.hirate);
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
}

TEST_F(MenuTest, SoundMarkTogglesAndHelpOpens) {
  f.Click(form.oto);
  EXPECT_FALSE(form.oto->isChecked());
  f.Click(form.oto);
  EXPECT_TRUE(form.oto->isChecked());
  f.Click(form.help);
  EXPECT_EQ(f.help.shown, 1);
}

TEST_F(MenuTest, QuitEndsTheEventLoopWithExitCodeZeroEvenMidTurn) {
  RedMove();
  form.Timer2Timer();
  ASSERT_TRUE(form.Timer1->isActive());
  // Queued so that the click comes once the event loop is running; before that there would be no
  // loop to end.
  QTimer::singleShot(0, &form, [this] { f.Click(form.owari); });
  EXPECT_EQ(ExecGuarded(), 0);
  EXPECT_FALSE(form.Timer1->isActive());
  SetScreenCursor(ScreenCursor::crDefault);
}

}  // namespace
}  // namespace sorveta::testing
