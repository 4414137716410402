#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include "app/history_list.h"
#include "platform/screen_cursor.h"
#include "session/game_history.h"
#include "session/texts.h"
#include "tests/support/kept_point.h"
#include "tests/support/board_text.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

class FinishedGameTest : public ::testing::Test {
 protected:
  ~FinishedGameTest() override { SetScreenCursor(ScreenCursor::crDefault); }
  void Move(int fromFile, int fromRank, int toFile, int toRank) {
    f.Press(fromFile, fromRank);
    f.Press(toFile, toRank);
  }
  void ComputerTurn() {
    ASSERT_TRUE(form.Timer2->isActive());
    form.Timer2Timer();
    ASSERT_TRUE(form.Timer1->isActive());
    form.Timer1Timer();
    form.Timer1Timer();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const ShownMessage& m : f.messages.shown) texts.push_back(m.text.toStdString());
    return texts;
  }
  FormFixture f;
  TForm1& form = f.form;
  GameState& s = form.state();
};

// 投了 closes the game menu; it opens once a move is made, asks, and on OK ends the game as any
// end does: the message, a new game, the game kept, and 待った to bring it back.
TEST_F(FinishedGameTest, ThePlayerResignsFromTheGameMenu) {
  const QList<QAction*> game = form.game->actions();
  const qsizetype resign = game.indexOf(form.touryou);
  ASSERT_GE(resign, 2);
  EXPECT_EQ(game[resign - 2], form.kokokara);
  EXPECT_TRUE(game[resign - 1]->isSeparator());
  EXPECT_EQ(form.touryou->text().toStdString(), "投了(&Y)");
  EXPECT_FALSE(form.touryou->isEnabled());

  Move(3, 7, 3, 6);
  ComputerTurn();
  const GamePoint played = testing::Kept(form.session().point());
  emit form.game->aboutToShow();
  ASSERT_TRUE(form.touryou->isEnabled());
  f.messages.answers = {IDCANCEL};
  f.Click(form.touryou);
  EXPECT_EQ(Shown(), std::vector<std::string>{"投了しますか？"});
  EXPECT_EQ(f.messages.shown[0].buttons, MessageButtons::kOkCancel);
  EXPECT_EQ(form.record().Size(), 2);

  f.messages.shown.clear();
  f.Click(form.touryou);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"投了しますか？", "紅方投了です"}));
  EXPECT_EQ(f.messages.shown[1].buttons, MessageButtons::kOk);
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
  EXPECT_EQ(form.record().Size(), 0);
  EXPECT_FALSE(form.touryou->isEnabled());
  ASSERT_EQ(ListKeptGames(form.session().GamesFolder()).size(), 1u);

  emit form.kifu->aboutToShow();
  ASSERT_TRUE(form.matta->isEnabled());
  f.Click(form.matta);
  EXPECT_EQ(testing::Kept(form.session().point()), played);
  EXPECT_TRUE(form.touryou->isEnabled());
  EXPECT_EQ(form.record().Result(), GameResult::kOngoing);
}

// While the computer thinks at a stronger level, 投了 stops the thinking and ends the game.
TEST_F(FinishedGameTest, ResigningWhileTheComputerThinks) {
  f.Click(form.syokyu);
  Move(3, 7, 3, 6);
  form.Timer2Timer();
  ASSERT_TRUE(form.Thinking());
  ASSERT_TRUE(form.touryou->isEnabled());
  f.Click(form.touryou);
  EXPECT_FALSE(form.Thinking());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"投了しますか？", "紅方投了です"}));
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crDefault);
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
  DeliverPostedEvents();  // a choice on its way back changes nothing now
  EXPECT_EQ(form.record().Size(), 0);
  EXPECT_FALSE(form.Timer1->isActive());
}

// In two-player play the side to move resigns; the new game waiting against the computer with
// 後手 still lets 待った bring the finished game back, in its own mode.
TEST_F(FinishedGameTest, TheSideToMoveResignsAndTheGameComesBackFromTheWaitingState) {
  f.Click(form.ningen);
  Move(3, 7, 3, 6);
  f.Click(form.touryou);
  EXPECT_EQ(Shown().back(), "黒方投了です");
  f.Click(form.sente);
  f.Click(form.gote);
  ASSERT_EQ(s.plyCount, -1);
  EXPECT_FALSE(form.hiraku->isEnabled());
  ASSERT_TRUE(form.matta->isEnabled());
  f.Click(form.matta);
  EXPECT_TRUE(form.ningen->isChecked());
  EXPECT_FALSE(form.gote->isChecked());
  EXPECT_EQ(s.board[3][6], kRedSoldier);
  EXPECT_EQ(s.turnSide, 1);
  EXPECT_EQ(form.record().Cursor(), 1);
}

// 対局の履歴 lists the kept games in a window of its own, newest first; Enter on one opens it
// as a file is opened, asking first when a game is under way.
TEST_F(FinishedGameTest, TheHistoryListsTheKeptGamesAndOpensOne) {
  const QList<QAction*> record = form.kifu->actions();
  const auto zenkai = record.indexOf(form.zenkai);
  ASSERT_GE(zenkai, 0);
  ASSERT_LT(zenkai + 1, record.size());
  EXPECT_EQ(record[zenkai + 1], form.rireki);
  EXPECT_EQ(form.rireki->text().toStdString(), "対局の履歴(&H)…");

  f.Click(form.ningen);
  // Red's chariot in front of black's general, which it takes.
  s.board = ParseBoard(
      "...k.....\n"
      ".........\n"
      ".........\n"
      ".........\n"
      "...R.....\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      "....K....\n");
  Move(4, 5, 4, 1);
  ASSERT_EQ(Shown(), std::vector<std::string>{"紅方勝ちです"});
  Move(3, 7, 3, 6);
  f.Click(form.touryou);  // black resigns the second game
  ASSERT_EQ(Shown().back(), "黒方投了です");

  f.Click(form.rireki);
  HistoryList* history = form.historyList();
  ASSERT_TRUE(history->isVisible());
  EXPECT_FALSE(history->isModal());
  QTreeWidget* tree = history->tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  const QTreeWidgetItem* newest = tree->topLevelItem(0);
  EXPECT_EQ(newest->text(1).toStdString(), "二人用");
  EXPECT_EQ(newest->text(3).toStdString(), "紅方勝ち");
  EXPECT_EQ(newest->text(4).toStdString(), "黒方投了です");
  EXPECT_EQ(newest->text(5).toStdString(), "1");
  EXPECT_EQ(tree->topLevelItem(1)->text(4).toStdString(), "紅方勝ちです");

  // A move of the game under way: opening asks first; Cancel keeps it.
  Move(2, 8, 5, 8);
  f.messages.shown.clear();
  f.messages.answers = {IDCANCEL};
  tree->setCurrentItem(tree->topLevelItem(1));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(tree, &enter);
  EXPECT_EQ(Shown(), std::vector<std::string>{"現在の局面を破棄します"});
  EXPECT_EQ(s.board[5][8], kRedCannon);

  QApplication::sendEvent(tree, &enter);
  // The finished game opens at the point before its end, black's general still there.
  EXPECT_EQ(form.record().Size(), 1);
  EXPECT_EQ(form.record().Cursor(), 0);
  EXPECT_EQ(s.board[4][1], kBlackGeneral);
  EXPECT_EQ(s.board[4][5], kRedChariot);
  EXPECT_TRUE(form.ningen->isChecked());

  // A game kept while the list is open shows in it.
  Move(4, 5, 4, 1);
  ASSERT_EQ(Shown().back(), "紅方勝ちです");
  EXPECT_EQ(tree->topLevelItemCount(), 3);
}

}  // namespace
}  // namespace sorveta::testing
