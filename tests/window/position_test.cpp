#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "app/setup_panel.h"
#include "app/texts.h"
#include "assets/board_drawing.h"
#include "assets/pictures.h"
#include "tests/support/board_text.h"
#include "tests/window/fakes.h"
#include "view/templates.h"

namespace sorveta::testing {
namespace {

class PositionTest : public ::testing::Test {
 protected:
  QPoint Centre(int file, int rank) {
    const int c = f.form.view().cellSize();
    return QPoint(file * c + c / 2, rank * c + c / 2);
  }
  // A press and a release, as the mouse gives them; apart, they drag.
  void Click(int file, int rank) { Drag(file, rank, file, rank); }
  void Drag(int fromFile, int fromRank, int toFile, int toRank) {
    QTest::mousePress(f.form.clientArea(), Qt::LeftButton, {}, Centre(fromFile, fromRank));
    QTest::mouseRelease(f.form.clientArea(), Qt::LeftButton, {}, Centre(toFile, toRank));
  }
  void Key(int key) { QTest::keyClick(f.form.clientArea(), static_cast<Qt::Key>(key)); }
  // The picture on a point is the template of a piece code (or the point's own tile).
  bool Shows(int file, int rank, int code) {
    const int picture = code == kEmpty ? TileOfPoint(file, rank) : PictureOfCode(code);
    return f.form.view().cellImage(file, rank)->picture().convertToFormat(QImage::Format_ARGB32) ==
           TemplatePicture(picture).convertToFormat(QImage::Format_ARGB32);
  }
  SetupPanel& panel() { return *f.form.setupPanel(); }

  FormFixture f;
};

// The new commands follow the menus' own items; a menu test pins those.
TEST_F(PositionTest, TheCommandsFollowTheMenusItems) {
  const QList<QAction*> game = f.form.game->actions();
  const qsizetype resign = game.indexOf(f.form.touryou);
  ASSERT_GE(resign, 4);
  EXPECT_TRUE(game[resign - 4]->isSeparator());
  EXPECT_EQ(game[resign - 3], f.form.hensyu);
  EXPECT_EQ(game[resign - 2], f.form.kokokara);
  EXPECT_EQ(f.form.hensyu->text().toStdString(), texts::kSetupItem);
  EXPECT_EQ(f.form.kokokara->text().toStdString(), texts::kStartHereItem);
  EXPECT_EQ(f.form.kyokumenCopy->shortcuts(), QKeySequence::keyBindings(QKeySequence::Copy));
  EXPECT_EQ(f.form.kyokumenPaste->shortcuts(), QKeySequence::keyBindings(QKeySequence::Paste));
}

// A two-piece ending set up with the mouse: the palette's pieces put down by clicks, one taken
// away by a second click, one dragged; Return refuses it while it breaks a rule, naming the
// point, and starts it against the computer once it does not.
TEST_F(PositionTest, AnEndingSetUpWithTheMouseIsPlayedAgainstTheComputer) {
  f.Click(f.form.hensyu);
  ASSERT_TRUE(panel().isVisible());
  EXPECT_FALSE(f.form.hensyu->isEnabled());
  EXPECT_FALSE(f.form.matta->isEnabled());
  EXPECT_TRUE(f.form.kyokumenPaste->isEnabled());
  panel().findChild<QPushButton*>(QStringLiteral("setupClear"))->click();
  for (int file = 1; file <= kFiles; ++file)
    for (int rank = 1; rank <= kRanks; ++rank) ASSERT_TRUE(Shows(file, rank, kEmpty));

  panel().toolButton(kRedGeneral)->click();
  Click(5, 10);
  panel().toolButton(kBlackGeneral)->click();
  Click(4, 1);
  panel().toolButton(kRedChariot)->click();
  Click(9, 1);
  Click(9, 2);
  Click(9, 2);  // the same piece again: taken away
  EXPECT_TRUE(Shows(9, 2, kEmpty));
  Drag(9, 1, 9, 3);
  EXPECT_TRUE(Shows(9, 1, kEmpty));
  EXPECT_TRUE(Shows(9, 3, kRedChariot));
  Drag(5, 10, 3, 10);  // outside the palace
  EXPECT_TRUE(Shows(3, 10, kRedGeneral));

  Key(Qt::Key_Return);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_NE(f.messages.shown[0].text.indexOf(QStringLiteral("三 十段")), -1)
      << f.messages.shown[0].text.toStdString();
  EXPECT_TRUE(f.form.session().InSetup());

  Drag(3, 10, 6, 10);
  Key(Qt::Key_Return);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_FALSE(panel().isVisible());
  EXPECT_FALSE(f.form.session().InSetup());
  EXPECT_EQ(FormatBoard(f.form.state().board),
            FormatBoard(ParseBoard("...k.....\n"
                                   ".........\n"
                                   "........R\n"
                                   ".........\n.........\n.........\n.........\n"
                                   ".........\n.........\n"
                                   ".....K...\n")));
  // The player moves; the computer answers.
  f.Press(9, 3);
  f.Press(9, 1);
  ASSERT_TRUE(RunEventsUntil([&] { return f.form.session().PressOpen(); }));
  EXPECT_EQ(f.form.record().Size(), 2);
  EXPECT_TRUE(IsBlack(f.form.record().Moves()[1].moving));
}

// Escape leaves the set-up and shows the game as it was; the keyboard's mark puts pieces down
// and Delete takes them away.
// The palace diagonals run on through the points beside them where the board being set up is
// empty, not where the game waiting behind it is.
TEST_F(PositionTest, ThePalaceCornersFollowTheBoardBeingSetUp) {
  GameSession& session = f.form.session();
  auto cornersOf = [](const Grid& board, int file, int rank) {
    return PalaceDiagonalCorners(file, rank, [&board](int f, int r) { return board[f][r] == kEmpty; });
  };
  ASSERT_TRUE(session.BeginSetup());
  session.ClearSetup();
  int differing = 0;
  for (int file = 1; file <= kFiles; ++file)
    for (int rank = 1; rank <= kRanks; ++rank) {
      EXPECT_EQ(f.form.view().cellImage(file, rank)->corners(),
                cornersOf(session.setup()->board, file, rank))
          << file << "," << rank;
      if (cornersOf(session.setup()->board, file, rank) != cornersOf(session.state().board, file, rank))
        ++differing;
    }
  // The start position's generals and advisors stand on the diagonals: the boards differ there.
  EXPECT_GT(differing, 0);
  session.CancelSetup();
  EXPECT_EQ(f.form.view().cellImage(4, 9)->corners(), cornersOf(session.state().board, 4, 9));
}

TEST_F(PositionTest, TheKeyboardSetsUpAndEscapeCancels) {
  f.Press(3, 7);
  f.Press(3, 6);
  ASSERT_TRUE(RunEventsUntil([&] { return f.form.session().PressOpen(); }));
  const Grid game = f.form.state().board;
  f.Click(f.form.hensyu);
  panel().toolButton(kBlackSoldier)->click();
  Key(Qt::Key_Left);  // shows the mark at 5,7
  Key(Qt::Key_Space);
  EXPECT_TRUE(Shows(f.form.view().focusFile(), f.form.view().focusRank(), kBlackSoldier));
  Key(Qt::Key_Delete);
  EXPECT_TRUE(Shows(f.form.view().focusFile(), f.form.view().focusRank(), kEmpty));
  Key(Qt::Key_Space);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(panel().isVisible());
  EXPECT_EQ(FormatBoard(f.form.state().board), FormatBoard(game));
  for (int file = 1; file <= kFiles; ++file)
    for (int rank = 1; rank <= kRanks; ++rank)
      ASSERT_TRUE(Shows(file, rank, game[file][rank])) << file << "," << rank;
}

// Copy puts the position's FEN on the clipboard as text; paste finds one in other text and opens
// it in the set-up; text without one is refused with a message and changes nothing.
TEST_F(PositionTest, APositionGoesToAndComesFromTheClipboardAsText) {
  f.Press(8, 8);
  f.Press(5, 8);
  ASSERT_TRUE(RunEventsUntil([&] { return f.form.session().PressOpen(); }));
  f.Click(f.form.kyokumenCopy);
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_EQ(copied.toStdString(), f.form.session().PositionFen());
  // Red to move at move 2, whatever the computer's reply took.
  EXPECT_TRUE(copied.contains(QRegularExpression(QStringLiteral(" w - - \\d+ 2$"))))
      << copied.toStdString();

  QGuiApplication::clipboard()->setText(QStringLiteral("hello, no position here"));
  f.Click(f.form.kyokumenPaste);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.toStdString(), texts::kNoFenOnClipboard);
  EXPECT_FALSE(f.form.session().InSetup());

  QGuiApplication::clipboard()->setText(
      QStringLiteral("[FEN \"4k4/9/9/9/9/9/9/9/4A4/3AK4 r\"]\n"));
  f.Click(f.form.kyokumenPaste);
  ASSERT_TRUE(f.form.session().InSetup());
  EXPECT_TRUE(Shows(5, 1, kBlackGeneral));
  EXPECT_TRUE(Shows(1, 1, kEmpty));
  EXPECT_FALSE(f.form.session().setup()->blackToMove);
}

// A game opened from a file of two players' moves goes on against the computer: the set-up
// holds the point reached, the mode is chosen there, and the computer takes black.
TEST_F(PositionTest, AGameOfTwoPlayersGoesOnAgainstTheComputerFromThePointReached) {
  f.Click(f.form.ningen);
  f.Press(3, 7);
  f.Press(3, 6);
  f.Press(3, 4);
  f.Press(3, 5);
  f.form.gameClick();
  EXPECT_FALSE(f.form.sente->isEnabled());
  const Grid reached = f.form.state().board;

  f.Click(f.form.hensyu);
  auto* mode = panel().findChild<QComboBox*>(QStringLiteral("setupMode"));
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->currentIndex(), 0);
  mode->setCurrentIndex(1);
  emit mode->activated(1);
  EXPECT_FALSE(f.form.session().setup()->twoPlayers);
  EXPECT_TRUE(f.form.session().conditions().twoPlayers);  // until the game starts
  f.form.gameClick();
  EXPECT_FALSE(f.form.ningen->isEnabled());  // the set-up's mode is the panel's
  panel().playButton()->click();
  EXPECT_FALSE(f.form.session().InSetup());
  EXPECT_EQ(FormatBoard(f.form.record().Start().board), FormatBoard(reached));
  EXPECT_EQ(f.form.record().Start().mode, GameMode::kComputer);
  f.form.gameClick();
  EXPECT_FALSE(f.form.sente->isEnabled());  // the mode of a game from a position stays
  f.Press(2, 8);
  f.Press(5, 8);
  ASSERT_TRUE(RunEventsUntil([&] { return f.form.session().PressOpen(); }));
  EXPECT_EQ(f.form.record().Size(), 2);
}

}  // namespace
}  // namespace sorveta::testing
