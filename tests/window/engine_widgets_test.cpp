#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <vector>

#include "tests/window/fakes.h"
#include "view/hint_arrow.h"

namespace sorveta::testing {
namespace {

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// ---- The hint arrow over the board.

class HintArrowTest : public ::testing::Test {
 protected:
  QImage Client() { return Argb(form.clientArea()->grab().toImage()); }
  QPointF Centre(int file, int rank) { return QRectF(form.view().PointRect(file, rank)).center(); }
  // Whether the arrow's green lies along the move, from just past the origin to near the target,
  // where the plain board shows something else.
  void ExpectArrowAlong(const QImage& shown, const QImage& plain, int fromFile, int fromRank,
                        int toFile, int toRank) {
    const QPointF from = Centre(fromFile, fromRank);
    const QPointF to = Centre(toFile, toRank);
    for (qreal t : {0.2, 0.5, 0.85}) {
      SCOPED_TRACE(t);
      const QPoint at = (from + (to - from) * t).toPoint();
      const QRgb pixel = shown.pixel(at);
      EXPECT_NE(pixel, plain.pixel(at));
      EXPECT_GT(qGreen(pixel), qRed(pixel) + 10);
      EXPECT_GT(qGreen(pixel), qBlue(pixel) + 10);
    }
  }
  std::vector<QImage> Pictures() {
    std::vector<QImage> all;
    for (int fl = 1; fl <= kFiles; ++fl)
      for (int r = 1; r <= kRanks; ++r)
        all.push_back(Argb(form.view().cellImage(fl, r)->picture()));
    all.push_back(Argb(QGuiApplication::clipboard()->image()));
    all.push_back(Argb(form.view().canvas()));
    return all;
  }

  FormFixture f;
  TForm1& form = f.form;
  HintArrow arrow{form.view(), *form.clientArea()};
};

TEST_F(HintArrowTest, PointsFromOriginToTargetOverTheBoardAndLeavesThePicturesAlone) {
  const QImage plain = Client();
  const std::vector<QImage> pictures = Pictures();
  EXPECT_FALSE(arrow.isVisible());

  arrow.SetMove(2, 10, 3, 8);  // red's horse, off the straight lines
  ASSERT_TRUE(arrow.HasMove());
  ASSERT_TRUE(arrow.isVisible());
  const QImage shown = Client();
  ExpectArrowAlong(shown, plain, 2, 10, 3, 8);
  const QRect far = form.view().PointRect(8, 3);
  EXPECT_EQ(shown.copy(far), plain.copy(far));
  EXPECT_EQ(Pictures(), pictures);
  // Presses reach the board underneath.
  EXPECT_NE(form.clientArea()->childAt(Centre(3, 9).toPoint()), &arrow);

  arrow.Clear();
  EXPECT_FALSE(arrow.isVisible());
  EXPECT_EQ(Client(), plain);
}

TEST_F(HintArrowTest, FollowsTheTurnedBoardAndItsSize) {
  f.Click(form.hanten);
  ASSERT_TRUE(form.view().flipped());
  const QImage plain = Client();
  arrow.SetMove(2, 10, 3, 8);
  const QImage shown = Client();
  ExpectArrowAlong(shown, plain, 2, 10, 3, 8);
  // Turned, red's horse stands at the top; where the arrow stood upright is bare.
  EXPECT_LT(Centre(3, 8).y(), Centre(3, 3).y());
  const QRect unturned = form.view().PointRect(8, 2);  // the screen's second column, ninth row
  EXPECT_EQ(shown.copy(unturned), plain.copy(unturned));

  arrow.Clear();
  f.SetClientSize(804, 486);
  ASSERT_EQ(form.view().cellSize(), 40);
  const QImage larger = Client();
  arrow.SetMove(5, 7, 5, 3);
  EXPECT_EQ(arrow.geometry(), form.clientArea()->rect());
  ExpectArrowAlong(Client(), larger, 5, 7, 5, 3);
}

}  // namespace
}  // namespace sorveta::testing
