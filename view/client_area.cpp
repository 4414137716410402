#include "view/client_area.h"

#include <QMouseEvent>
#include <QPainter>

namespace sorveta {

ClientArea::ClientArea(ClientHandler& handler) : handler_(handler) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent*) {
  handler_.FormPaint();
  QPainter painter(this);
  painter.drawImage(0, 0, handler_.Canvas());
}

void ClientArea::resizeEvent(QResizeEvent*) { handler_.FormResize(); }

void ClientArea::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  handler_.FormMouseDown(p.x(), p.y());
}

}  // namespace sorveta
