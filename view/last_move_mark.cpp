/*
 * Outlines the two squares of a move, dashed where it began and solid where it ended. Cell size
 * and rectangles are asked of the view at each paint, so only the move is stored here.
 */
#include "view/last_move_mark.h"

#include <QPainter>

#include "view/board_view.h"

namespace sorveta {

LastMoveMark::LastMoveMark(const BoardView& view, QWidget& clientArea)
    : BoardOverlay(clientArea, QStringLiteral("lastMoveMark")), view_(view) {}

void LastMoveMark::SetMove(int fromFile, int fromRank, int toFile, int toRank) {
  fromFile_ = fromFile;
  fromRank_ = fromRank;
  toFile_ = toFile;
  toRank_ = toRank;
  // Visibility is left alone; with fromFile 0 the repaint simply draws nothing.
  update();
}

void LastMoveMark::paintEvent(QPaintEvent*) {
  const int c = view_.cellSize();
  if (!HasMove() || c <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal width = std::max(2.0, c / 12.0);
  auto frame = [&](int file, int rank, const QColor& color, Qt::PenStyle style) {
    QPen pen(color, width, style);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half the pen plus one pixel: a 48-pixel cell gives width 4 and inset 3.
    const qreal inset = width / 2 + 1;
    painter.drawRect(QRectF(view_.PointRect(file, rank)).adjusted(inset, inset, -inset, -inset));
  };
  frame(fromFile_, fromRank_, QColor(0, 110, 220, 200), Qt::DashLine);
  frame(toFile_, toRank_, QColor(0, 110, 220, 230), Qt::SolidLine);
}

}  // namespace sorveta
