#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <optional>
#include <vector>

#include "app/eval_graph.h"
#include "tests/window/fakes.h"
#include "view/hint_arrow.h"

namespace sorveta::testing {
namespace {

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

bool Near(QRgb a, const QColor& b, int tolerance = 30) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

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

// ---- The evaluation graph.

using Evals = std::vector<std::optional<PositionEval>>;

Evals Flat(int points, PositionEval eval) { return Evals(points, eval); }

class EvalGraphTest : public ::testing::Test {
 protected:
  EvalGraphTest() {
    graph.resize(410, 100);  // the curve spans x 5..405 and y 5..95, the zero line at 50
    graph.onChosen = [this](int point) { chosen.push_back(point); };
    graph.show();
  }
  void Mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF at(x, 50);
    QMouseEvent event(type, at, graph.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&graph, &event);
  }
  void Press(int x, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonPress, x, button, button);
  }
  void MoveTo(int x, Qt::MouseButtons held = Qt::LeftButton) {
    Mouse(QEvent::MouseMove, x, Qt::NoButton, held);
  }
  void Release(int x) { Mouse(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton); }
  QImage Shown() { return Argb(graph.grab().toImage()); }

  EvalGraph graph;
  std::vector<int> chosen;
};

TEST_F(EvalGraphTest, APressOrADragChoosesTheNearestPoint) {
  EXPECT_EQ(graph.accessibleName().toStdString(), "形勢グラフ");
  EXPECT_GE(graph.minimumSizeHint().height(), 90);
  Press(200);  // nothing to choose yet
  Release(200);
  EXPECT_TRUE(chosen.empty());

  graph.SetEvals(Flat(11, {}), std::vector<MoveMark>(10));  // ten half-moves, 40 pixels apart
  struct Case {
    int x, point;
  } const cases[] = {{0, 0}, {5, 0}, {24, 0}, {26, 1}, {140, 3}, {150, 4}, {405, 10}, {409, 10}};
  for (const Case& c : cases) {
    chosen.clear();
    Press(c.x);
    Release(c.x);
    EXPECT_EQ(chosen, std::vector<int>{c.point}) << c.x;
  }

  // A drag tells of each point it reaches once; a move without the button, or another button,
  // tells nothing.
  chosen.clear();
  Press(5);
  MoveTo(80);
  MoveTo(90);
  MoveTo(400);
  Release(400);
  MoveTo(200, Qt::NoButton);
  Press(200, Qt::RightButton);
  EXPECT_EQ(chosen, (std::vector<int>{0, 2, 10}));
}

TEST_F(EvalGraphTest, RedsAdvantageFillsAboveTheLineAndBlacksBelow) {
  const QColor white(255, 255, 255);
  auto reddish = [](QRgb p) { return qRed(p) > qBlue(p) + 40 && qRed(p) > qGreen(p) + 40; };
  auto bluish = [](QRgb p) { return qBlue(p) > qRed(p) + 20; };

  graph.SetEvals(Flat(5, {300, 0}), std::vector<MoveMark>(4));
  QImage shown = Shown();
  EXPECT_TRUE(reddish(shown.pixel(150, 44)));
  EXPECT_TRUE(Near(shown.pixel(150, 56), white, 3));

  graph.SetEvals(Flat(5, {-300, 0}), std::vector<MoveMark>(4));
  shown = Shown();
  EXPECT_TRUE(Near(shown.pixel(150, 44), white, 3));
  EXPECT_TRUE(bluish(shown.pixel(150, 56)));

  // A mate stands at the edge, as any lead beyond ten soldiers does.
  graph.SetEvals(Flat(5, {0, 3}), std::vector<MoveMark>(4));
  const QImage mate = Shown();
  EXPECT_TRUE(reddish(mate.pixel(150, 8)));
  graph.SetEvals(Flat(5, {5000, 0}), std::vector<MoveMark>(4));
  EXPECT_EQ(Shown(), mate);
  graph.SetEvals(Flat(5, {0, -2}), std::vector<MoveMark>(4));
  EXPECT_TRUE(bluish(Shown().pixel(150, 92)));

  // A point without a verdict breaks the curve rather than guessing across it.
  Evals gap = Flat(5, {300, 0});
  gap[2].reset();
  graph.SetEvals(gap, std::vector<MoveMark>(4));
  shown = Shown();
  const int middle = qRound(graph.PointX(2));
  EXPECT_TRUE(Near(shown.pixel(middle, 44), white, 3));
  EXPECT_TRUE(reddish(shown.pixel(qRound(graph.PointX(1)) - 10, 44)));
  EXPECT_TRUE(reddish(shown.pixel(qRound(graph.PointX(3)) + 10, 44)));

  // The point on the board is a blue line across.
  EXPECT_TRUE(Near(shown.pixel(middle, 20), white, 3));
  graph.SetCurrent(2);
  EXPECT_TRUE(bluish(Shown().pixel(middle, 20)));
  EXPECT_TRUE(bluish(Shown().pixel(middle, 80)));
}

TEST_F(EvalGraphTest, BlundersAndDubiousMovesAreDotsWhereTheyLed) {
  Evals evals = Flat(5, {0, 0});
  evals[2] = PositionEval{-400, 0};
  graph.SetEvals(evals, {MoveMark::kNone, MoveMark::kBlunder, MoveMark::kDubious, MoveMark::kNone});
  const QImage shown = Shown();
  const auto dot = [&](int point) {
    return shown.pixel(QPointF(graph.PointX(point), graph.EvalY(*evals[point])).toPoint());
  };
  EXPECT_TRUE(Near(dot(2), EvalGraph::BlunderColor()));
  EXPECT_TRUE(Near(dot(3), EvalGraph::DubiousColor()));
  EXPECT_FALSE(Near(dot(1), EvalGraph::BlunderColor()));
  EXPECT_FALSE(Near(dot(1), EvalGraph::DubiousColor()));
  EXPECT_FALSE(Near(dot(4), EvalGraph::DubiousColor()));
}

}  // namespace
}  // namespace sorveta::testing
