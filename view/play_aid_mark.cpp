/*
 * Rings the given generals and marks the given target points with dots or rings. The two setters
 * fill independent lists, and both end in Changed, which settles visibility and asks for a
 * repaint. paintEvent then reads both lists, placing everything by the view's current cell size.
 */
#include "view/play_aid_mark.h"

#include <QPainter>
#include <algorithm>

#include "view/board_view.h"

namespace sorveta {

PlayAidMark::PlayAidMark(const BoardView& view, QWidget& clientArea)
    : BoardOverlay(clientArea, QStringLiteral("playAidMark")), view_(view) {}

void PlayAidMark::SetTargets(std::vector<MoveTarget> targets) {
  // An equal list returns early and spares a repaint; order counts in the comparison.
  if (targets == targets_) return;
  targets_ = std::move(targets);
  Changed();
}

void PlayAidMark::SetGeneralsInReach(std::vector<QPoint> generals) {
  if (generals == generals_) return;
  generals_ = std::move(generals);
  Changed();
}

void PlayAidMark::Changed() {
  // Either list alone keeps the overlay up, so emptying the targets leaves a ringed general
  // visible.
  setVisible(!targets_.empty() || !generals_.empty());
  update();
}

void PlayAidMark::paintEvent(QPaintEvent*) {
  const int c = view_.cellSize();
  if (c <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal line = std::max(2.0, c / 12.0);
  for (const QPoint& general : generals_) {
    const QRectF at = view_.PointRect(general.x(), general.y());
    const qreal inset = line / 2 + 1;
    painter.setPen(QPen(CheckColor(), line * 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at.adjusted(inset, inset, -inset, -inset));
  }
  for (const MoveTarget& target : targets_) {
    const QPointF centre = QRectF(view_.PointRect(target.file, target.rank)).center();
    if (target.safe) {
      // A filled dot with a light rim, so it shows on a dark piece as on the lines.
      const qreal radius = std::max(3.0, c * 0.14);
      painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
      painter.setBrush(SafeColor());
      painter.drawEllipse(centre, radius, radius);
    } else {
      // A white halo keeps the ring apart from the board's red lines.
      const qreal radius = std::max(4.0, c * 0.24);
      painter.setBrush(Qt::NoBrush);
      // Two pixels wider than the coloured pen on the same radius, so one white pixel shows on
      // each side; drawn second, it would cover the ring.
      painter.setPen(QPen(QColor(255, 255, 255, 220), line + 2));
      painter.drawEllipse(centre, radius, radius);
      painter.setPen(QPen(UnsafeColor(), line));
      painter.drawEllipse(centre, radius, radius);
    }
  }
}

}  // namespace sorveta
