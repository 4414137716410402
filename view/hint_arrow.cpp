#include "view/hint_arrow.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "view/board_view.h"

namespace sorveta {

HintArrow::HintArrow(const BoardView& view, QWidget& clientArea)
    : BoardOverlay(clientArea, QStringLiteral("hintArrow")), view_(view) {}

void HintArrow::SetMove(int fromFile, int fromRank, int toFile, int toRank) {
  fromFile_ = fromFile;
  fromRank_ = fromRank;
  toFile_ = toFile;
  toRank_ = toRank;
  setVisible(HasMove());
  update();
}

void HintArrow::paintEvent(QPaintEvent*) {
  const int c = view_.cellSize();
  if (!HasMove() || c <= 0) return;
  const QPointF from = QRectF(view_.PointRect(fromFile_, fromRank_)).center();
  const QPointF to = QRectF(view_.PointRect(toFile_, toRank_)).center();
  const QLineF line(from, to);
  const qreal length = line.length();
  if (length < 1) return;

  // Drawn along the x axis from the origin, then turned onto the move. Shaft, round tail and head
  // are one outline, so the translucent colour is laid once where they meet.
  const qreal shaft = std::max(3.0, c * 0.18);
  const qreal headWidth = std::max(shaft * 2.6, c * 0.5);
  const qreal headLength = std::min(c * 0.45, length * 0.6);
  QPainterPath body;
  body.addPolygon(QPolygonF{{0, -shaft / 2},
                            {length - headLength, -shaft / 2},
                            {length - headLength, -headWidth / 2},
                            {length, 0},
                            {length - headLength, headWidth / 2},
                            {length - headLength, shaft / 2},
                            {0, shaft / 2}});
  body.closeSubpath();
  QPainterPath tail;
  tail.addEllipse(QPointF(0, 0), shaft / 2, shaft / 2);
  QTransform onto;
  onto.translate(from.x(), from.y());
  onto.rotate(-line.angle());
  const QPainterPath arrow = onto.map(body.united(tail));

  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A light rim keeps the arrow apart from a dark piece and from the board's lines.
  painter.setPen(QPen(QColor(255, 255, 255, 190), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Color());
  painter.drawPath(arrow);
}

}  // namespace sorveta
