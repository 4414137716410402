/*
 * Checks what BoardView shows by reading it back: cell pictures are compared with the template
 * pictures, and labels, status and record rows are looked for as dark pixels on the canvas. The
 * tests size the form, let the view lay itself out and work out positions from the cell size,
 * which in the sizes checked is a twelfth of the client height, rounded down: 324 gives 27. The
 * text column starts 11 cells from the left, the status half a cell down and record row n another
 * n cells below that.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <algorithm>

#include "assets/pictures.h"
#include "rules/notation.h"
#include "session/texts.h"
#include "tests/window/fakes.h"
#include "tests/window/same_image.h"

namespace sorveta::testing {
namespace {

// The bounding box of the dark (text) pixels of the canvas inside a region.
QRect DarkPixels(const QImage& canvas, const QRect& region) {
  // Starts as a null rectangle, which drops out of the first union; with no dark pixel it stays
  // empty, and callers test for that with isEmpty().
  QRect box;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x)
      if (qGray(canvas.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

// Writes the line of the move made after movesBefore half-moves as the game does, and shows the
// rows it fills.
void ShowMoveLine(BoardView& view, GamePoint& p, int movesBefore, int fromFile, int fromRank,
                  int toFile, int toRank) {
  // Plays no move itself, so a test may write the same move again and again. Rows count from 1,
  // and n is the last one filled.
  const int n = StoreRecordLine(p.recordLines, movesBefore,
                                MoveText(p.state, movesBefore, fromFile, fromRank, toFile, toRank));
  for (int i = 1; i <= n; ++i) view.ShowRecordRow(i, p.recordLines[i]);
}

class BoardViewTest : public ::testing::Test {
 protected:
  // Must stay the first member: the references below are bound from it in order of declaration.
  FormFixture f;
  BoardView& view = f.form.view();
  GameState& state = f.form.state();
  GamePoint& p = f.form.session().point();
};

// Expected places follow from the cell size of 27: the picture of file 9, rank 10 sits at 9 * 27 =
// 243 and 10 * 27 = 270, and the text column begins at 11 * 27 = 297.
TEST_F(BoardViewTest, LayoutAtClientHeight324) {
  f.SetClientSize(536, 324);
  ASSERT_EQ(f.form.view().cellSize(), 27);
  EXPECT_EQ(view.cellImage(1, 1)->geometry(), QRect(27, 27, 27, 27));
  EXPECT_EQ(view.cellImage(9, 10)->geometry(), QRect(243, 270, 27, 27));
  EXPECT_TRUE(view.cellImage(5, 5)->isVisible());

  // Ten half-moves fill ten rows, so that the last row's place can be checked as well as the
  // first's.
  for (int made = 0; made < 10; ++made) ShowMoveLine(view, p, made, 1, 10, 1, 8);
  view.LayoutBoard();
  const QImage& canvas = view.canvas();
  // Each text's ink starts a little right of and below its top left corner.
  struct Case {
    const char* what;
    // Starts left of the corner where there is room, so that text drawn too far left is caught,
    // yet keeps clear of the cell pictures, whose dark pixels would count as ink: they end at x
    // 269 and y 296.
    QRect region;
    // Where the text is placed. The status has 27 / 2 = 13 for y, and record row 10 has 10 * 27 +
    // 13 = 283.
    QPoint corner;
  } const cases[] = {
      {"label 1 above", QRect(27, 0, 27, 26), QPoint(37, 2)},
      {"label 4 below", QRect(108, 298, 27, 26), QPoint(118, 310)},
      {"status", QRect(280, 0, 250, 26), QPoint(297, 13)},
      {"record row 1", QRect(280, 40, 250, 26), QPoint(297, 40)},
      {"record row 10", QRect(280, 283, 250, 26), QPoint(297, 283)},
  };
  for (const Case& c : cases) {
    const QRect ink = DarkPixels(canvas, c.region);
    // The edges of an empty box mean nothing, so the test stops here instead of comparing them.
    ASSERT_FALSE(ink.isEmpty()) << c.what;
    EXPECT_GE(ink.left(), c.corner.x()) << c.what;
    // The ink may start up to 4 pixels right of the corner and 6 below it; for the status that is
    // x 297 to 301 and y 13 to 19.
    EXPECT_LE(ink.left(), c.corner.x() + 4) << c.what;
    EXPECT_GE(ink.top(), c.corner.y()) << c.what;
    EXPECT_LE(ink.top(), c.corner.y() + 6) << c.what;
  }
  // "１" .. "９" stand above the board and "一" .. "九" below, left to right.
  EXPECT_EQ(std::string(kNumerals[1]) + kNumerals[9], "１９");
  EXPECT_FALSE(DarkPixels(canvas, QRect(243 + 10, 0, 17, 26)).isEmpty());
}

// 11 / 12 rounds down to a cell size of 0. Drawing and clicking must survive that, including any
// step that would divide by the cell size, and no point may become selected.
TEST_F(BoardViewTest, ClientUnder12PixelsGivesCellSizeZeroAndRecovers) {
  f.SetClientSize(536, 11);
  ASSERT_EQ(f.form.view().cellSize(), 0);
  EXPECT_EQ(view.cellImage(9, 10)->geometry(), QRect(0, 0, 0, 0));
  view.ShowStatus("コンピュータ思考中");
  f.form.FormMouseDown(0, 0);
  f.form.FormMouseDown(5, 5);
  EXPECT_EQ(state.selFile, 0);

  f.SetClientSize(536, 360);
  EXPECT_EQ(f.form.view().cellSize(), 30);
  EXPECT_EQ(view.cellImage(9, 10)->geometry(), QRect(270, 300, 30, 30));
}

// The events are processed after the window changes state and before the layout, so that the view
// sees the new state when it picks its font size.
TEST_F(BoardViewTest, MaximizedWindowWritesAt16Points) {
  EXPECT_EQ(view.fontPointSize(), 12);
  f.form.showMaximized();
  QApplication::processEvents();
  view.LayoutBoard();
  EXPECT_EQ(view.fontPointSize(), 16);
  f.form.showNormal();
  QApplication::processEvents();
  view.LayoutBoard();
  EXPECT_EQ(view.fontPointSize(), 12);
}

// Red codes 1 to 7 use pictures 1 to 7 and black codes 11 to 17 pictures 8 to 14; the highlighted
// picture is the normal one plus 37, so code 12 has 9 and 46.
TEST_F(BoardViewTest, PicturesByCodeAndByPoint) {
  struct Case {
    int code, normal, highlighted;
  } const pieces[] = {{1, 1, 38},  {2, 2, 39},   {7, 7, 44},  {11, 8, 45},
                      {12, 9, 46}, {16, 13, 50}, {17, 14, 51}};
  for (const Case& c : pieces) {
    view.ShowCell(3, 5, c.code);
    EXPECT_TRUE(SameImage(view.cellImage(3, 5)->picture(), TemplatePicture(c.normal))) << c.code;
    view.ShowSelected(3, 5, c.code);
    EXPECT_TRUE(SameImage(view.cellImage(3, 5)->picture(), TemplatePicture(c.highlighted)))
        << c.code;
  }
  // An empty point's picture depends on where it lies: corners, edges, river banks and palace
  // points have their own, while alike points share one, as 5,2 and 5,9 share 26. Point 3,3 stands
  // for the plain crossing, 15.
  struct Tile {
    int file, rank, picture;
  } const tiles[] = {{1, 1, 16},  {9, 1, 17}, {1, 10, 18}, {9, 10, 19}, {2, 1, 20},
                     {2, 10, 21}, {1, 2, 22}, {9, 2, 23},  {3, 5, 24},  {3, 6, 25},
                     {5, 2, 26},  {5, 9, 26}, {2, 3, 27},  {5, 7, 27},  {1, 4, 28},
                     {9, 7, 29},  {4, 1, 30}, {6, 1, 31},  {4, 3, 32},  {6, 3, 33},
                     {4, 8, 34},  {6, 8, 35}, {4, 10, 36}, {6, 10, 37}, {3, 3, 15}};
  for (const Tile& t : tiles) {
    view.ShowCell(t.file, t.rank, kEmpty);
    EXPECT_TRUE(SameImage(view.cellImage(t.file, t.rank)->picture(), TemplatePicture(t.picture)))
        << t.file << "," << t.rank;
  }
}

TEST_F(BoardViewTest, EveryPictureChangeLeavesItOnTheClipboard) {
  QClipboard* clipboard = QApplication::clipboard();
  view.ShowSelected(2, 8, kRedCannon);
  EXPECT_EQ(clipboard->image().size(), QSize(64, 64));
  // The red cannon's normal picture is 6, so its highlighted one is 6 + 37 = 43.
  EXPECT_TRUE(SameImage(clipboard->image(), TemplatePicture(43)));
  view.ShowCell(5, 5, kEmpty);
  EXPECT_TRUE(SameImage(clipboard->image(), TemplatePicture(24)));
}

TEST_F(BoardViewTest, CodesWithoutAPictureChangeNothing) {
  // A piece is put down first, so that a wrong code which blanked the point would show up as a
  // change.
  view.ShowCell(4, 4, kBlackHorse);
  const QImage before = view.cellImage(4, 4)->picture();
  const QImage clipboardBefore = QApplication::clipboard()->image();
  // 8 to 10 lie in the gap between red's and black's codes, 18 and -1 beyond either end.
  for (int code : {8, 9, 10, 18, -1}) {
    view.ShowCell(4, 4, code);
    view.ShowSelected(4, 4, code);
  }
  // kEmpty is kept out of the loop because ShowCell does have a picture for it; it lacks only a
  // highlighted one.
  view.ShowSelected(4, 4, kEmpty);
  EXPECT_TRUE(SameImage(view.cellImage(4, 4)->picture(), before));
  EXPECT_TRUE(SameImage(QApplication::clipboard()->image(), clipboardBefore));
}

// A text row shows only its own text: nothing of a longer, earlier text survives a shorter one
// or a blanking, whatever the font size (12 points, or 16 when maximized).
TEST_F(BoardViewTest, EachTextRowShowsOnlyItsOwnText) {
  for (const bool maximized : {false, true}) {
    SCOPED_TRACE(maximized ? "16 points" : "12 points");
    if (maximized) {
      f.form.showMaximized();
      QApplication::processEvents();
    } else {
      f.form.showNormal();
      QApplication::processEvents();
      f.SetClientSize(536, 324);
    }
    view.LayoutBoard();
    ASSERT_EQ(view.fontPointSize(), maximized ? 16 : 12);
    const QImage& canvas = view.canvas();
    // Read after the layout, since the rows below are placed by it and it differs between the two
    // window states.
    const int c = f.form.view().cellSize();
    const QRect statusRow(11 * c, c / 2, canvas.width() - 11 * c, c);
    const QRect recordRow(11 * c, 3 * c + c / 2, canvas.width() - 11 * c, c);

    // The check announcement after the thinking status, as a fresh layout would draw it.
    view.ShowStatus(texts::kThinking);
    view.ShowStatus(texts::kCheck);
    // A copy of the pixels, taken before the fresh layout redraws the canvas. Remains of the
    // longer thinking text would make the two differ.
    const QImage overLonger = canvas.copy(statusRow);
    view.LayoutBoard();
    EXPECT_TRUE(SameImage(canvas.copy(statusRow), overLonger));
    // Two blank rows would also compare equal, so this makes sure that the text was drawn at all.
    EXPECT_FALSE(DarkPixels(canvas, statusRow).isEmpty());

    // A record row: a long line, a shorter one, the 21 blanks of a new game.
    view.DrawText(11 * c, 3 * c + c / 2, "001:炮八平四    ");
    view.DrawText(11 * c, 3 * c + c / 2, "002:士４進５    ");
    const QImage shorter = canvas.copy(recordRow);
    view.DrawText(11 * c, 3 * c + c / 2, std::string(21, ' '));
    EXPECT_TRUE(DarkPixels(canvas, recordRow).isEmpty());
    // Drawn on an emptied row this time; it must match the same text drawn over the longer line.
    view.DrawText(11 * c, 3 * c + c / 2, "002:士４進５    ");
    EXPECT_TRUE(SameImage(canvas.copy(recordRow), shorter));
    DeliverPostedEvents();  // the repaint that shows the change draws nothing of its own
    EXPECT_TRUE(SameImage(canvas.copy(recordRow), shorter));
  }
}

// No glyph the text column can show leaves a trace once its row is emptied, whatever the cell
// size, the font size and (run again with QT_SCALE_FACTOR) the screen's density. Some glyphs
// reach above the font's line.
TEST(TextRows, AnEmptiedRowIsAsIfNeverUsed) {
  FormFixture f;
  BoardView& view = f.form.view();
  QString glyphs =
      QStringLiteral("0123456789:前後中") + QString::fromUtf8(texts::kThinking) +
      QString::fromUtf8(texts::kCheck) + QString::fromUtf8(texts::kYourTurnNewGame) +
      QString::fromUtf8(texts::kBlackToMove) + QString::fromUtf8(texts::kFacingBlackWins) +
      QString::fromUtf8(texts::kBlackResigns) + QString::fromUtf8(texts::kWaitForRestart);
  for (const char* text : kPieceNames) glyphs += QString::fromUtf8(text);
  for (const char* text : kNumerals) glyphs += QString::fromUtf8(text);
  // std::unique drops neighbouring duplicates only, hence the sort. The string is taken apart by
  // UTF-16 unit, so a character that needs two units would be split.
  std::sort(glyphs.begin(), glyphs.end());
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());

  struct Size {
    const char* what;
    int clientHeight;  // 0: maximized
  } const sizes[] = {{"cells of 27", 324},
                     {"cells of 16, under the line's height", 192},
                     {"cells of 20", 240},
                     {"cells of 55", 660},
                     {"maximized", 0}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(size.what);
    if (size.clientHeight == 0) {
      f.form.showMaximized();
    } else {
      f.form.showNormal();
      QApplication::processEvents();
      // Keeps roughly the proportions of 536 by 327, with 1 added for the division's rounding
      // down: height 324 gives 531 + 1 = 532.
      f.SetClientSize(size.clientHeight * 536 / 327 + 1, size.clientHeight);
    }
    QApplication::processEvents();
    view.LayoutBoard();
    const int c = f.form.view().cellSize();
    // Held by value, so it keeps the pixels from before row 4 was written to. The whole canvas is
    // compared, not just the row, to catch ink that reaches outside it.
    const QImage neverUsed = view.canvas();
    for (const QChar glyph : glyphs) {
      if (glyph.isSpace()) continue;
      view.DrawText(11 * c, 4 * c + c / 2, "004:" + QString(glyph).repeated(3).toStdString());
      view.DrawText(11 * c, 4 * c + c / 2, std::string(21, ' '));
      // Stops at the first trace: the canvas is not laid out anew between glyphs, so later glyphs
      // would be blamed for it too.
      ASSERT_TRUE(SameImage(view.canvas(), neverUsed)) << "after " << QString(glyph).toStdString();
    }
  }
}

// The size goes to 400 and back, so the texts have to be drawn anew from what was kept of them.
// One half-move fills row 1 at y 40; row 2, at 67, must stay blank.
TEST_F(BoardViewTest, RepaintDrawsStatusAndRecordAgain) {
  f.SetClientSize(536, 324);
  ShowMoveLine(view, p, 0, 2, 8, 5, 8);
  view.ShowStatus("紅方の番です");
  f.SetClientSize(536, 400);
  f.SetClientSize(536, 324);
  const QImage& canvas = view.canvas();
  EXPECT_FALSE(DarkPixels(canvas, QRect(297, 13, 200, 20)).isEmpty());
  EXPECT_FALSE(DarkPixels(canvas, QRect(297, 40, 200, 20)).isEmpty());
  EXPECT_TRUE(DarkPixels(canvas, QRect(297, 67, 200, 20)).isEmpty());
}

}  // namespace
}  // namespace sorveta::testing
