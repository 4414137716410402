/*
 * Draws a rounded frame on one square of the board; Frame moves the widget itself onto that
 * square, so paintEvent works only from its own rectangle.
 */
#include "view/focus_mark.h"

#include <QPainter>
#include <QPen>

namespace sorveta {

FocusMark::FocusMark(QWidget* clientArea) : QWidget(clientArea) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  // Frame never shows the widget, so making it visible is left to the caller.
  setVisible(false);
}

void FocusMark::Frame(int file, int rank, int cellSize) {
  setGeometry(file * cellSize, rank * cellSize, cellSize, cellSize);
  raise();
  update();
}

void FocusMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Blue stands apart from the board's red lines and yellow pieces.
  const qreal width = qMax<qreal>(2.0, height() / 14.0);
  painter.setPen(QPen(QColor(0x1a, 0x5f, 0xd0), width));
  painter.setBrush(Qt::NoBrush);
  // The pen straddles its path, so a 56-pixel cell, with width 4, is inset by 2.
  painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2),
                          width, width);
}

}  // namespace sorveta
