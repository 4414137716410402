/*
 * Draws the course of a game as a curve over its half-moves and lets the mouse pick a point on it.
 * SetEvals and SetCurrent only store their data and ask for a repaint. PointX and EvalY turn a
 * point and a verdict into widget coordinates inside Plot, and PointAtX goes the other way for the
 * mouse. paintEvent works from back to front: ground, filled areas, lines, the current point, then
 * the marks. A press or drag goes through Choose, which calls onChosen but leaves moving the
 * current point to its owner.
 */
#include "app/eval_graph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/texts.h"

namespace sorveta {
namespace {

// Ten soldiers ahead is a won game; a wider scale would flatten the swings that matter.
constexpr int kEdgeCentipawns = 1000;
// Room around the curve for the marks' dots.
constexpr qreal kMargin = 5;
constexpr qreal kDotRadius = 3.5;

}  // namespace

EvalGraph::EvalGraph(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("evalGraph"));
  setAccessibleName(QString::fromUtf8(texts::kEvalGraphTitle));
  // Tells Qt not to clear the widget first, so paintEvent has to fill the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setMinimumHeight(minimumSizeHint().height());
}

void EvalGraph::SetEvals(const std::vector<std::optional<PositionEval>>& evals,
                         const std::vector<MoveMark>& marks) {
  evals_ = evals;
  marks_ = marks;
  update();
}

void EvalGraph::SetCurrent(int point) {
  if (point == current_) return;
  current_ = point;
  update();
}

QSize EvalGraph::sizeHint() const { return QSize(320, 110); }

QSize EvalGraph::minimumSizeHint() const { return QSize(120, 90); }

QRectF EvalGraph::Plot() const {
  return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

qreal EvalGraph::PointX(int point) const {
  const QRectF plot = Plot();
  const int last = lastPoint();
  // With a single point there is nothing to divide by, so it stands at the left edge.
  if (last <= 0) return plot.left();
  // In a widget 320 wide the plot starts at 5 and is 310 wide: point 10 of 40 stands at 5 + 310 *
  // 10 / 40 = 82.5.
  return plot.left() + plot.width() * point / last;
}

int EvalGraph::PointAtX(qreal x) const {
  const int last = lastPoint();
  if (last <= 0) return last;
  const QRectF plot = Plot();
  const int point = qRound((x - plot.left()) / plot.width() * last);
  // A drag can leave the widget while the button is held; it then picks the first or last point.
  return std::clamp(point, 0, last);
}

qreal EvalGraph::EvalY(const PositionEval& eval) const {
  int value = std::clamp(eval.centipawns, -kEdgeCentipawns, kEdgeCentipawns);
  // A mate overrides the score and goes to the edge, however far off it is.
  if (eval.mateIn > 0) value = kEdgeCentipawns;
  if (eval.mateIn < 0) value = -kEdgeCentipawns;
  const QRectF plot = Plot();
  // Screen y grows downwards, so red's advantage is subtracted: in a widget 110 high the plot is
  // 100 high around 55, and 500 centipawns stand at 55 - 50 * 500 / 1000 = 30.
  return plot.center().y() - plot.height() / 2 * value / kEdgeCentipawns;
}

void EvalGraph::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // White with a light frame, as the board's own ground.
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QColor(190, 190, 190));
  painter.setBrush(Qt::NoBrush);
  // Half a pixel inwards puts the one-pixel line on whole pixels, not blurred across two.
  painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

  const QRectF plot = Plot();
  const qreal zero = plot.center().y();
  // Faint lines at five soldiers either way.
  painter.setPen(QPen(QColor(225, 225, 225), 1, Qt::DashLine));
  for (int side : {1, -1}) {
    const qreal y = EvalY(PositionEval{side * kEdgeCentipawns / 2, 0});
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }

  // Runs of points with a verdict; a point without one breaks the curve.
  std::vector<QPolygonF> runs;
  bool open = false;
  for (std::size_t k = 0; k < evals_.size(); ++k) {
    if (!evals_[k]) {
      open = false;
      continue;
    }
    if (!open) runs.emplace_back();
    open = true;
    runs.back() << QPointF(PointX(static_cast<int>(k)), EvalY(*evals_[k]));
  }
  // The area between each run and the zero line, red's part above it and black's below.
  QPainterPath area;
  for (const QPolygonF& run : runs) {
    if (run.size() < 2) continue;
    QPolygonF closed = run;
    // Two corners on the zero line, below or above the run's ends, turn the curve into a closed
    // shape.
    closed << QPointF(run.back().x(), zero) << QPointF(run.front().x(), zero);
    area.addPolygon(closed);
    area.closeSubpath();
  }
  QColor redFill = RedColor();
  redFill.setAlpha(110);
  QColor blackFill = BlackColor();
  blackFill.setAlpha(110);
  painter.save();
  painter.setPen(Qt::NoPen);
  // The same path is filled twice under different clips, so a run that crosses zero needs no
  // splitting at the crossing.
  painter.setClipRect(QRectF(rect().left(), rect().top(), width(), zero - rect().top()));
  painter.fillPath(area, redFill);
  // QRect's bottom is the last row inside it, hence the 1 added to reach the real edge.
  painter.setClipRect(QRectF(rect().left(), zero, width(), rect().bottom() + 1 - zero));
  painter.fillPath(area, blackFill);
  painter.restore();

  painter.setPen(QPen(QColor(150, 150, 150), 1));
  painter.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
  const QColor ink(60, 60, 60);
  painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  for (const QPolygonF& run : runs) {
    if (run.size() > 1) painter.drawPolyline(run);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  for (const QPolygonF& run : runs) {
    // A lone point has neither line nor area, so a small dot keeps it visible.
    if (run.size() == 1) painter.drawEllipse(run.front(), 1.5, 1.5);
  }

  // The point on the board, in the last move's blue.
  if (current_ >= 0 && current_ <= lastPoint()) {
    const qreal x = PointX(current_);
    painter.setPen(QPen(QColor(0, 110, 220, 220), 2));
    painter.drawLine(QPointF(x, plot.top() - kMargin / 2), QPointF(x, plot.bottom() + kMargin / 2));
  }

  // The marks where the move led, the worse drawn last so they stay on top.
  const int marked = std::min(static_cast<int>(marks_.size()), lastPoint());
  painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
  for (MoveMark kind : {MoveMark::kDubious, MoveMark::kBlunder}) {
    painter.setBrush(kind == MoveMark::kBlunder ? BlunderColor() : DubiousColor());
    for (int move = 1; move <= marked; ++move) {
      if (marks_[move - 1] != kind) continue;
      const std::optional<PositionEval>& eval = evals_[move];
      // A marked move without a verdict still gets its dot, on the zero line.
      painter.drawEllipse(QPointF(PointX(move), eval ? EvalY(*eval) : zero), kDotRadius,
                          kDotRadius);
    }
  }
}

void EvalGraph::Choose(qreal x) {
  const int point = PointAtX(x);
  if (point < 0 || point == dragPoint_) return;
  dragPoint_ = point;
  if (onChosen) onChosen(point);
}

void EvalGraph::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Forgets the last choice, so pressing the same point again reports it again.
  dragPoint_ = -1;
  Choose(event->position().x());
}

void EvalGraph::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Choose(event->position().x());
}

void EvalGraph::mouseReleaseEvent(QMouseEvent*) { dragPoint_ = -1; }

}  // namespace sorveta
