#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "assets/drawing_cache.h"
#include "assets/pictures.h"
#include "tests/window/fakes.h"
#include "tests/window/same_image.h"

namespace sorveta::testing {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(form.clientArea(), &press);
  }
  void Keys(std::initializer_list<int> keys) {
    for (int key : keys) Key(key);
  }
  QAccessibleInterface* Board() { return QAccessible::queryAccessibleInterface(form.clientArea()); }

  FormFixture f;
  TForm1& form = f.form;
  GameState& s = form.state();
  GamePoint& p = form.session().point();
  BoardView& view = form.view();
};

TEST_F(KeyboardTest, TheMarkShowsOnlyAfterTheFirstKeyAndStopsAtTheEdges) {
  EXPECT_FALSE(view.focusMarkShown());
  Key(Qt::Key_Left);  // shows the mark where it stands
  ASSERT_TRUE(view.focusMarkShown());
  EXPECT_EQ(std::pair(view.focusFile(), view.focusRank()), std::pair(5, 7));
  for (int i = 0; i < 12; ++i) Keys({Qt::Key_Left, Qt::Key_Up});
  EXPECT_EQ(std::pair(view.focusFile(), view.focusRank()), std::pair(1, 1));
  for (int i = 0; i < 12; ++i) Keys({Qt::Key_Right, Qt::Key_Down});
  EXPECT_EQ(std::pair(view.focusFile(), view.focusRank()), std::pair(9, 10));
}

TEST_F(KeyboardTest, SpaceAndEnterPressThePointAndEscapeReleases) {
  Key(Qt::Key_Space);  // the first key only shows the mark, on the soldier of file 5
  EXPECT_EQ(s.selFile, 0);
  Key(Qt::Key_Space);
  EXPECT_EQ(std::pair(s.selFile, s.selRank), std::pair(5, 7));
  EXPECT_TRUE(SameImage(view.cellImage(5, 7)->picture(), TemplatePicture(44)));
  Key(Qt::Key_Escape);
  EXPECT_EQ(s.selFile, 0);
  EXPECT_TRUE(SameImage(view.cellImage(5, 7)->picture(), TemplatePicture(7)));

  // Select, step forward, move: exactly as two presses of the mouse.
  Keys({Qt::Key_Return, Qt::Key_Up, Qt::Key_Enter});
  EXPECT_EQ(s.board[5][6], kRedSoldier);
  EXPECT_EQ(s.board[5][7], kEmpty);
  EXPECT_EQ(p.recordLines[1], "001:兵五進一    ");
  EXPECT_EQ(s.computerTurn, 1);
  // Presses are refused during the computer's turn, from the keyboard as from the mouse.
  Keys({Qt::Key_Down, Qt::Key_Left, Qt::Key_Space});
  EXPECT_EQ(s.selFile, 0);
}

TEST_F(KeyboardTest, TheMarkIsDrawnOverThePicturesNotThroughThem) {
  const QImage before = view.cellImage(5, 7)->picture();
  const QImage clipboardBefore = QApplication::clipboard()->image();
  Key(Qt::Key_Up);  // the mark shows over the soldier on file 5
  EXPECT_TRUE(SameImage(view.cellImage(5, 7)->picture(), before));
  EXPECT_TRUE(SameImage(QApplication::clipboard()->image(), clipboardBefore));
  const QImage shown = form.clientArea()->grab(QRect(5 * 27, 7 * 27, 27, 27)).toImage();
  const QImage cell = view.cellImage(5, 7)->grab().toImage();
  EXPECT_NE(shown.convertToFormat(QImage::Format_ARGB32),
            cell.convertToFormat(QImage::Format_ARGB32))
      << "no mark is seen over the point";
}

TEST_F(KeyboardTest, AScreenReaderHearsTheStatusAndTheMarkedPoint) {
  QAccessibleInterface* board = Board();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->role(), QAccessible::Table);
  EXPECT_EQ(board->text(QAccessible::Name), QStringLiteral("盤面"));
  ASSERT_EQ(board->childCount(), 2);
  QAccessibleInterface* status = board->child(0);
  QAccessibleInterface* point = board->child(1);
  EXPECT_EQ(status->role(), QAccessible::StaticText);
  EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("あなたの番です"));
  EXPECT_EQ(board->indexOfChild(point), 1);
  EXPECT_EQ(point->parent(), board);

  // Nothing is marked for a player of the mouse.
  EXPECT_TRUE(point->text(QAccessible::Name).isEmpty());
  EXPECT_EQ(board->focusChild(), nullptr);
  Keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});  // shown on 5,7; then down
  EXPECT_EQ(point->text(QAccessible::Name), QStringLiteral("五 十段 紅 帥"));
  EXPECT_EQ(board->focusChild(), point);
  Keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
  EXPECT_EQ(point->text(QAccessible::Name), QStringLiteral("五 五段 空き"));

  f.Click(form.ningen);
  EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("紅方の番です"));
}

// Each cell draws its template at its own device size: what the screen shows at a large cell
// is the drawing at that size, not the 64-pixel template stretched. Run also with
// QT_SCALE_FACTOR set, where the device size is the cell size times the ratio.
TEST(SharpCells, ACellShowsItsTemplateDrawnAtItsDeviceSize) {
  FormFixture f;
  f.SetClientSize(1100, 12 * 81);
  ASSERT_EQ(f.form.view().cellSize(), 81);
  CellImage* cell = f.form.view().cellImage(1, 10);
  const qreal ratio = cell->devicePixelRatioF();
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
  }
  const QImage shown = cell->grab().toImage();
  EXPECT_EQ(shown.width(), qRound(81 * ratio));
  BoardDrawingCache drawings;
  const QImage expected = drawings.Picture(5, 81, ratio);
  ASSERT_FALSE(expected.isNull()) << "the board font is not installed";
  EXPECT_TRUE(SameImage(shown, expected));
  const QImage stretched =
      TemplatePicture(5).scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  EXPECT_NE(shown.convertToFormat(QImage::Format_ARGB32),
            stretched.convertToFormat(QImage::Format_ARGB32));

  // Another program's picture that came back from the clipboard is shown as it is, stretched.
  QImage foreign(64, 64, QImage::Format_ARGB32);
  foreign.fill(Qt::blue);
  cell->SetPicture(foreign, 0);
  const QImage shownForeign = cell->grab().toImage();
  EXPECT_EQ(shownForeign.pixelColor(shownForeign.width() / 2, shownForeign.height() / 2),
            QColor(Qt::blue));
}

}  // namespace
}  // namespace sorveta::testing
