#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenuBar>
#include <QtTest/QTest>
#include <climits>

#include "assets/pictures.h"
#include "session/texts.h"
#include "tests/window/fakes.h"
#include "tests/window/same_image.h"

namespace sorveta::testing {
namespace {

// The template a picture is, or -1 for another picture.
int TemplateOf(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int t = 1; t <= 51; ++t)
    if (argb == TemplatePicture(t).convertToFormat(QImage::Format_ARGB32)) return t;
  return -1;
}

// Every picture put on the clipboard while it lives, as template numbers.
class ClipboardLog {
 public:
  ClipboardLog() {
    connection_ = QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, [this] {
      pictures.push_back(TemplateOf(QApplication::clipboard()->image()));
    });
  }
  ~ClipboardLog() { QObject::disconnect(connection_); }
  std::vector<int> pictures;

 private:
  QMetaObject::Connection connection_;
};

struct Move {
  int fromFile, fromRank, toFile, toRank;
};

// A two-player opening that empties and fills palace points, whose diagonals then change, and
// takes a piece.
constexpr Move kOpening[] = {
    {6, 10, 5, 9},  // red advisor to the palace's centre
    {2, 3, 2, 10},  // black cannon takes the horse
    {5, 9, 4, 8},   // red advisor on
    {4, 1, 5, 2},   // black advisor to its palace's centre
};

void Play(FormFixture& f, const Move& m) {
  f.Press(m.fromFile, m.fromRank);
  f.Press(m.toFile, m.toRank);
}

// The client area's board points, without the labels and the text column.
QImage BoardOnScreen(TForm1& form) {
  const int c = form.view().cellSize();
  return form.clientArea()->grab(QRect(c, c, 9 * c, 10 * c)).toImage();
}

// Whether a mark is seen over the screen place `at`: what shows there is not the bare cell.
bool MarkedAt(TForm1& form, const QRect& at, int file, int rank) {
  const QImage shown = form.clientArea()->grab(at).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage cell =
      form.view().cellImage(file, rank)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  return shown != cell;
}

// Run also under QT_SCALE_FACTOR=2, where the presses come through the window at twice the
// pixels.
TEST(FlippedPresses, EveryPressLandsOnThePointUnderThePointer) {
  FormFixture f;
  TForm1& form = f.form;
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    EXPECT_EQ(form.devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
  }
  f.Click(form.hanten);
  ASSERT_TRUE(form.BoardFlipped());
  // A red piece on every point: any press on the board selects the point it lands on.
  GameState& s = form.state();
  for (int file = 1; file <= kFiles; ++file)
    for (int rank = 1; rank <= kRanks; ++rank) s.board[file][rank] = kRedChariot;

  const auto press = [&](QPoint at) {
    s.selFile = s.selRank = 0;
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      form.clientArea()->mapTo(&form, at));
    return std::pair(s.selFile, s.selRank);
  };
  for (const QSize client : {QSize(536, 327), QSize(536, 360), QSize(700, 455), QSize(1100, 972)}) {
    f.SetClientSize(client.width(), client.height());
    const int c = form.view().cellSize();
    ASSERT_EQ(c, client.height() / 12);
    for (int file = 1; file <= kFiles; ++file)
      for (int rank = 1; rank <= kRanks; ++rank) {
        // The turned point stands where the upright board has the point opposite.
        const QRect cell((10 - file) * c, (11 - rank) * c, c, c);
        ASSERT_EQ(form.view().PointRect(file, rank), cell);
        for (const QPoint at : {cell.center(), cell.topLeft(), cell.bottomRight(),
                                cell.topRight(), cell.bottomLeft()})
          ASSERT_EQ(press(at), std::pair(file, rank))
              << "cell " << c << " at " << at.x() << "," << at.y();
      }
    // Off the board presses still go nowhere: the label rows and column, the text column.
    for (const QPoint at : {QPoint(c - 1, 5 * c), QPoint(5 * c, c - 1), QPoint(5 * c, 11 * c),
                            QPoint(10 * c, 5 * c), QPoint(11 * c + 3, 2 * c)})
      EXPECT_EQ(press(at), std::pair(0, 0)) << at.x() << "," << at.y();
  }
  // Pixels far off, as a press the window never sees could give.
  for (const auto& [x, y] : {std::pair(-1, -1), std::pair(INT_MIN, 40), std::pair(40, INT_MAX),
                             std::pair(INT_MAX, INT_MIN), std::pair(-27, 300)}) {
    s.selFile = s.selRank = 0;
    form.FormMouseDown(x, y);
    EXPECT_EQ(std::pair(s.selFile, s.selRank), std::pair(0, 0)) << x << "," << y;
  }
}

// The clipboard channel is the pictures' own: turning the board, once or after every move,
// changes nothing of what goes through it.
TEST(FlippedBoard, TheClipboardSeesWhatTheUprightBoardSends) {
  const auto playLogged = [](void (*setUp)(FormFixture&)) {
    FormFixture f;
    f.Click(f.form.ningen);
    setUp(f);
    ClipboardLog log;
    for (const Move& m : kOpening) Play(f, m);
    f.Click(f.form.matta);
    f.form.view().SetFlipped(!f.form.view().flipped());
    f.Click(f.form.yarinaosi);
    return log.pictures;
  };
  const std::vector<int> upright = playLogged([](FormFixture&) {});
  ASSERT_GT(upright.size(), 8u);
  EXPECT_EQ(std::count(upright.begin(), upright.end(), -1), 0);
  EXPECT_EQ(playLogged([](FormFixture& f) { f.Click(f.form.hanten); }), upright);
  EXPECT_EQ(playLogged([](FormFixture& f) { f.Click(f.form.teban); }), upright);
}

// A turned board looks as the upright board of the turned position: the lines are those of the
// place on screen, the palace diagonals run between the points beside them on screen, and the
// pieces are turned half round, to face their own side's player.
TEST(FlippedBoard, LooksAsTheUprightBoardOfTheTurnedPosition) {
  FormFixture turned;
  turned.Click(turned.form.ningen);
  for (const Move& m : kOpening) Play(turned, m);
  turned.Click(turned.form.hanten);
  ASSERT_TRUE(turned.form.BoardFlipped());

  FormFixture upright;
  GameState& s = upright.form.state();
  const Grid& board = turned.form.state().board;
  for (int file = 1; file <= kFiles; ++file)
    for (int rank = 1; rank <= kRanks; ++rank) s.board[file][rank] = board[10 - file][11 - rank];
  for (int file = 1; file <= kFiles; ++file)
    for (int rank = 1; rank <= kRanks; ++rank) {
      upright.form.view().ShowCell(file, rank, s.board[file][rank]);
      upright.form.view().cellImage(file, rank)->SetPieceTurned(true);
    }
  for (const int height : {327, 12 * 81}) {
    turned.SetClientSize(1100, height);
    upright.SetClientSize(1100, height);
    EXPECT_TRUE(SameImage(BoardOnScreen(turned.form), BoardOnScreen(upright.form))) << height;
  }

  // Turned back, it is the upright board again.
  FormFixture plain;
  plain.Click(plain.form.ningen);
  for (const Move& m : kOpening) Play(plain, m);
  turned.Click(turned.form.hanten);
  plain.SetClientSize(1100, 12 * 81);
  EXPECT_TRUE(SameImage(BoardOnScreen(turned.form), BoardOnScreen(plain.form)));
}

// Each side's numbers stay on its own side: turned, the top row shows red's numbers as the
// upright board shows them at the bottom under the same file, and the bottom row black's.
TEST(FlippedBoard, TheFileLabelsGoWithTheirSide) {
  FormFixture upright;
  FormFixture turned;
  turned.Click(turned.form.hanten);
  const int c = upright.form.view().cellSize();
  const QImage& plainCanvas = upright.form.view().canvas();
  const QImage& turnedCanvas = turned.form.view().canvas();
  ASSERT_EQ(plainCanvas.devicePixelRatio(), 1.0) << "run at a ratio of 1";
  const int top = static_cast<int>(c * 0.1L);
  const int bottom = static_cast<int>(c * 11.51L);
  const int height = plainCanvas.height() - bottom;
  const auto label = [&](const QImage& canvas, int column, int y) {
    return canvas.copy(static_cast<int>(c * (column + 0.4L)), y, c - 2, height);
  };
  for (int column = 1; column <= kFiles; ++column) {
    const int file = 10 - column;
    EXPECT_TRUE(SameImage(label(turnedCanvas, column, top), label(plainCanvas, file, bottom)))
        << column;
    EXPECT_TRUE(SameImage(label(turnedCanvas, column, bottom), label(plainCanvas, file, top)))
        << column;
  }
  EXPECT_NE(label(turnedCanvas, 1, top), label(plainCanvas, 1, top));
}

TEST(FlippedBoard, TheKeyboardsMarkMovesOnScreenAndPressesItsPoint) {
  FormFixture f;
  TForm1& form = f.form;
  BoardView& view = form.view();
  f.Click(form.hanten);
  const auto key = [&](int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(form.clientArea(), &press);
  };
  const int c = view.cellSize();
  key(Qt::Key_Left);  // shows the mark on the soldier of file 5, on screen at column 5, row 4
  ASSERT_TRUE(view.focusMarkShown());
  EXPECT_TRUE(MarkedAt(form, QRect(5 * c, 4 * c, c, c), 5, 7));
  key(Qt::Key_Left);
  key(Qt::Key_Left);  // two columns to the left on screen: red's file 7
  EXPECT_EQ(std::pair(view.focusFile(), view.focusRank()), std::pair(7, 7));
  EXPECT_TRUE(MarkedAt(form, QRect(3 * c, 4 * c, c, c), 7, 7));
  EXPECT_FALSE(MarkedAt(form, QRect(5 * c, 4 * c, c, c), 5, 7));
  // A screen reader hears the board point's name, as the upright board names it.
  FormFixture upright;
  for (int k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(upright.form.clientArea(), &press);
  }
  ASSERT_EQ(std::pair(upright.form.view().focusFile(), upright.form.view().focusRank()),
            std::pair(7, 7));
  EXPECT_FALSE(form.FocusedPointForReader().isEmpty());
  EXPECT_EQ(form.FocusedPointForReader(), upright.form.FocusedPointForReader());
  key(Qt::Key_Space);
  EXPECT_EQ(std::pair(form.state().selFile, form.state().selRank), std::pair(7, 7));
  key(Qt::Key_Down);  // down on screen: towards black, the soldier's step forward
  key(Qt::Key_Space);
  EXPECT_EQ(form.state().board[7][6], kRedSoldier);
  EXPECT_EQ(form.state().board[7][7], kEmpty);

  // The arrows stop at the screen's edges of the board.
  for (int i = 0; i < 12; ++i) {
    key(Qt::Key_Left);
    key(Qt::Key_Up);
  }
  EXPECT_EQ(std::pair(view.focusFile(), view.focusRank()), std::pair(9, 10));
}

TEST(FlippedBoard, TheLastMoveIsMarkedOnTheTurnedPoints) {
  FormFixture f;
  TForm1& form = f.form;
  f.Click(form.saigo);
  f.Click(form.ningen);
  Play(f, {3, 7, 3, 6});
  f.Click(form.hanten);
  QApplication::processEvents();
  const int c = form.view().cellSize();
  EXPECT_TRUE(MarkedAt(form, QRect(7 * c, 5 * c, c, c), 3, 6));
  EXPECT_TRUE(MarkedAt(form, QRect(7 * c, 4 * c, c, c), 3, 7));
  // The upright places now hold other points, unmarked.
  EXPECT_FALSE(MarkedAt(form, QRect(3 * c, 6 * c, c, c), 7, 5));
}

TEST(FlippedBoard, TheOptionsAreRememberedAndOpenDuringAGame) {
  FormFixture f;
  TForm1& form = f.form;
  EXPECT_FALSE(form.hanten->isChecked());
  EXPECT_FALSE(form.teban->isChecked());
  f.Click(form.hanten);
  f.Click(form.teban);
  EXPECT_TRUE(form.hanten->isChecked());
  EXPECT_TRUE(form.teban->isChecked());
  EXPECT_TRUE(form.BoardFlipped());

  // The conditions close once a game is under way; these stay open.
  f.Click(form.ningen);
  Play(f, kOpening[0]);
  form.zyoukenClick();
  EXPECT_FALSE(form.sen->isEnabled());
  EXPECT_TRUE(form.hanten->isEnabled());
  EXPECT_TRUE(form.teban->isEnabled());

  TForm1 next(Services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()});
  EXPECT_TRUE(next.hanten->isChecked());
  EXPECT_TRUE(next.teban->isChecked());
  EXPECT_TRUE(next.BoardFlipped());
  next.hantenClick();
  TForm1 third(Services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()});
  EXPECT_FALSE(third.hanten->isChecked());
  EXPECT_FALSE(third.BoardFlipped());
}

TEST(FlippedBoard, InTwoPlayerPlayTheSideToMoveCanBeAtTheBottom) {
  FormFixture f;
  TForm1& form = f.form;
  f.Click(form.teban);
  EXPECT_FALSE(form.BoardFlipped()) << "against the computer 盤面を反転 decides";
  f.Click(form.hanten);
  EXPECT_TRUE(form.BoardFlipped());
  f.Click(form.ningen);
  EXPECT_FALSE(form.BoardFlipped()) << "red to move";
  Play(f, kOpening[0]);
  EXPECT_TRUE(form.BoardFlipped()) << "black to move";
  Play(f, kOpening[1]);
  EXPECT_FALSE(form.BoardFlipped()) << "red to move";
  f.Click(form.matta);
  EXPECT_TRUE(form.BoardFlipped()) << "taken back to black's move";
  f.Click(form.teban);
  EXPECT_TRUE(form.BoardFlipped()) << "盤面を反転 decides again";
  f.Click(form.hanten);
  EXPECT_FALSE(form.BoardFlipped());
  f.Click(form.teban);
  EXPECT_TRUE(form.BoardFlipped()) << "black to move";
  // A new game begins with red to move.
  f.Click(form.syoki);
  EXPECT_FALSE(form.BoardFlipped());
}

}  // namespace
}  // namespace sorveta::testing
