/*
 * Builds the main window through FormFixture and compares it with fixed values: its caption, size,
 * font, menus and timers first, then the game state it starts with. The later tests set conditions
 * on the session and call NewGame, which turns those conditions into a board, a ply count and a
 * status text, so the conditions have to be set first. Board, record and cell pictures are
 * compared separately, because the state can be right while the screen is stale. The last test
 * throws from a timer slot and expects the application object to report it and go on handling
 * input.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "assets/pictures.h"
#include "platform/guarded_application.h"
#include "tests/support/board_text.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

// One expected menu entry. In a "-" row the caption and the check mark are not compared, because
// ExpectMenu goes on to the next row once it has seen the separator.
struct Item {
  const char* name;  // "-" for a separator
  const char* caption;
  bool checked;
};

// The menu's own items come first, in their order; the program's later commands follow them.
void ExpectMenu(const QList<QAction*>& actions, std::initializer_list<Item> expected) {
  // A failed ASSERT leaves only this helper, and the calling test goes on. It keeps the indexing
  // below inside the list.
  ASSERT_GE(actions.size(), static_cast<qsizetype>(expected.size()));
  // Commands added after the expected ones are allowed, but a separator must divide them off: with
  // seven rows expected, an eighth entry at index 7 has to be one.
  if (actions.size() > static_cast<qsizetype>(expected.size())) {
    EXPECT_TRUE(actions[static_cast<qsizetype>(expected.size())]->isSeparator());
  }
  int i = 0;
  for (const Item& e : expected) {
    // The index is already past the entry when a separator failure prints it, so the printed
    // position counts from 1.
    const QAction* a = actions[i++];
    if (std::string_view(e.name) == "-") {
      EXPECT_TRUE(a->isSeparator()) << i;
      continue;
    }
    EXPECT_EQ(a->objectName().toStdString(), e.name);
    EXPECT_EQ(a->text().toStdString(), e.caption);
    EXPECT_EQ(a->isChecked(), e.checked) << e.name;
    EXPECT_TRUE(a->isEnabled()) << e.name;
    EXPECT_TRUE(a->shortcut().isEmpty()) << e.name;
    // Without an action group Qt does not make check marks exclusive, so the program itself has to
    // clear one mark when it sets its alternative.
    EXPECT_EQ(a->actionGroup(), nullptr) << e.name;
  }
}

TEST(Form, WindowAsDefined) {
  FormFixture f;
  TForm1& form = f.form;
  EXPECT_EQ(form.windowTitle().toStdString(), "Sorveta Ver2");
  EXPECT_EQ(form.pos(), QPoint(192, 109));
  EXPECT_EQ(form.clientArea()->size(), QSize(536, 327));
  // The client height of 327 divided by 12 gives 27, with the remainder dropped.
  EXPECT_EQ(form.view().cellSize(), 27);
  EXPECT_EQ(form.font().family().toStdString(), "IPAPGothic");
  // Qt's pixelSize() is -1 for a font set in points, so this also requires that the size was given
  // in pixels.
  EXPECT_EQ(form.font().pixelSize(), 16);
  EXPECT_FALSE(form.windowIcon().isNull());

  // The program's own menus stand between 対局条件 and ヘルプ.
  const QList<QAction*> bar = form.menuBar()->actions();
  // The game's first menus first and last; the later menus sit between 対局条件 and ヘルプ.
  ASSERT_GE(bar.size(), 3);
  EXPECT_EQ(bar[0]->text().toStdString(), "ゲーム(&G)");
  EXPECT_EQ(bar[1]->text().toStdString(), "対局条件(&Z)");
  EXPECT_EQ(bar.back()->text().toStdString(), "ヘルプ(&H)");
  // The last entry acts directly from the bar and opens no menu, unlike the entries before it,
  // which the next loop checks for one.
  EXPECT_EQ(bar.back()->menu(), nullptr);
  for (qsizetype i = 2; i + 1 < bar.size(); ++i) EXPECT_NE(bar[i]->menu(), nullptr) << i;
  ExpectMenu(bar[0]->menu()->actions(), {{"syoki", "対局再開(&R)", false},
                                         {"-", "", false},
                                         {"ningen", "対局・二人用(&T)", false},
                                         {"sente", "対コンピュータ(&C)", true},
                                         {"-", "", false},
                                         {"oto", "効果音(&O)", true},
                                         {"owari", "終了(&Q)", false}});
  ExpectMenu(bar[1]->menu()->actions(), {{"sen", "先手(&S)", true},
                                         {"gote", "後手(&G)", false},
                                         {"-", "", false},
                                         {"hirate", "平手(&H)", true},
                                         {"syaoti", "左車落(&A)", false},
                                         {"ryousya", "両車落(&B)", false},
                                         {"-", "", false},
                                         {"hanten", "盤面を反転(&V)", false},
                                         {"teban", "二人対局では手番の側を下に(&T)", false}});

  EXPECT_EQ(form.Timer1->interval(), 500);
  EXPECT_EQ(form.Timer2->interval(), 100);
  // A running timer makes the board refuse presses, so a fresh window must have both at rest.
  EXPECT_FALSE(form.Timer1->isActive());
  EXPECT_FALSE(form.Timer2->isActive());
}

TEST(Form, SetupGivesTheFirstGameOfComputerModeWithTheHumanFirst) {
  FormFixture f;
  const GameState& s = f.form.state();
  const GamePoint& p = f.form.session().point();
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
  EXPECT_EQ(s.plyCount, 0);
  // The eleven trailing spaces are part of the status text, and the comparison is exact.
  EXPECT_EQ(p.statusText, "あなたの番です" + std::string(11, ' '));
  // Record lines are numbered from 1 to 10; element 0 of the array is not looked at.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(p.recordLines[i], "");
  EXPECT_TRUE(SamePosition(s.history1, Grid{}));
  EXPECT_TRUE(SamePosition(s.history2, Grid{}));
  EXPECT_EQ(std::string(kPieceNames[kBlackGeneral]), "将");
  // The start position is on the cells, pieces and tiles alike.
  EXPECT_EQ(f.form.view().cellImage(5, 10)->picture().convertToFormat(QImage::Format_ARGB32),
            TemplatePicture(1).convertToFormat(QImage::Format_ARGB32));
  // QImage counts images of different formats as unequal, so both sides are converted to ARGB32
  // before they are compared.
  EXPECT_EQ(f.form.view().cellImage(5, 5)->picture().convertToFormat(QImage::Format_ARGB32),
            TemplatePicture(24).convertToFormat(QImage::Format_ARGB32));
}

// With two players the computerFirst condition changes nothing. Against the computer it leaves
// plyCount at -1, a waiting state in which presses are refused until the game is restarted.
TEST(Form, NewGameOpeningStates) {
  struct Case {
    bool twoPlayers, computerFirst;
    int plyCount;
    std::string status;
  } const cases[] = {
      {true, false, 0, "紅方の番です"},
      {true, true, 0, "紅方の番です"},
      {false, false, 0, "あなたの番です" + std::string(11, ' ')},
      {false, true, -1, "対局再開でスタートします"},
  };
  for (const Case& c : cases) {
    FormFixture f;
    TForm1& form = f.form;
    // The conditions must be in place before NewGame, whose ply count and status text depend on
    // them.
    form.session().SetConditions({c.twoPlayers, c.computerFirst, Handicap::kNone});
    form.NewGame();
    EXPECT_EQ(form.state().plyCount, c.plyCount) << c.status;
    EXPECT_EQ(form.session().point().statusText, c.status);
  }
}

TEST(Form, NewGameResetsTheGameAndKeepsTheComputersHistory) {
  FormFixture f;
  TForm1& form = f.form;
  GameState& s = form.state();
  GamePoint& p = form.session().point();
  // Every value set from here on differs from that of a fresh game, so a field NewGame failed to
  // reset would show in the checks below.
  s.board[5][5] = kRedChariot;
  s.selFile = 2;
  s.selRank = 8;
  s.turnSide = 1;
  s.computerTurn = 1;
  s.plyCount = 12;
  p.recordLines[3] = "003:兵三進一    ";
  s.history1[4][4] = kBlackCannon;
  s.history2[6][6] = kBlackHorse;
  // Puts the selected picture on the cell, so that finding the plain cannon there afterwards
  // proves that NewGame redraws the cells as well as resetting the board.
  form.view().ShowSelected(2, 8, kRedCannon);
  form.Timer1->start();
  form.Timer2->start();
  form.session().SetConditions({false, false, Handicap::kLeftChariot});

  form.NewGame();
  EXPECT_FALSE(form.Timer1->isActive());
  EXPECT_FALSE(form.Timer2->isActive());
  std::string expected(kStartBoard);
  // The tenth character from the end stands for file 1 on rank 10, the chariot this handicap
  // removes; the cell at (1, 10) is checked for the same point below.
  expected[expected.size() - 10] = '.';
  EXPECT_EQ(FormatBoard(s.board), expected);
  // The five fields were set to 2, 8, 1, 1 and 12 above, a sum of 24.
  EXPECT_EQ(s.selFile + s.selRank + s.turnSide + s.computerTurn + s.plyCount, 0);
  EXPECT_EQ(p.recordLines[3], "");
  // The two histories outlive the game: the pieces put into them above must still be there after
  // the reset.
  EXPECT_EQ(s.history1[4][4], kBlackCannon);
  EXPECT_EQ(s.history2[6][6], kBlackHorse);
  EXPECT_EQ(form.view().cellImage(2, 8)->picture().convertToFormat(QImage::Format_ARGB32),
            TemplatePicture(6).convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(form.view().cellImage(1, 10)->picture().convertToFormat(QImage::Format_ARGB32),
            TemplatePicture(18).convertToFormat(QImage::Format_ARGB32));

  // Starting from the left-chariot game shows that the new handicap is applied to a full start
  // position: both corners are empty and the horse beside one of them is still there.
  form.session().SetConditions({false, false, Handicap::kBothChariots});
  form.NewGame();
  EXPECT_EQ(s.board[1][10], kEmpty);
  EXPECT_EQ(s.board[9][10], kEmpty);
  EXPECT_EQ(s.board[8][10], kRedHorse);
}

TEST(Form, AnExceptionInAHandlerIsReportedAndTheProgramGoesOn) {
  // The cast is valid only if the test program created its application object as a
  // GuardedApplication.
  auto* app = static_cast<GuardedApplication*>(QApplication::instance());
  QStringList reports;
  app->SetExceptionReporter([&](const QString& text) { reports << text; });
  QTimer thrower;
  // A repeating timer with interval 0 could fire again in the second processEvents below and add
  // another report, where exactly one is expected.
  thrower.setSingleShot(true);
  QObject::connect(&thrower, &QTimer::timeout, [] { throw std::runtime_error("盤が壊れました"); });
  thrower.start(0);
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports[0].toStdString(), "盤が壊れました");

  FormFixture f;  // the event loop still works after it
  f.Press(3, 7);
  EXPECT_EQ(f.form.state().selFile, 3);
}

}  // namespace
}  // namespace sorveta::testing
