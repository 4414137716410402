#include "view/client_area.h"

#include <QMouseEvent>
#include <QPainter>

namespace sorveta {

ClientArea::ClientArea(ClientHandler& handler) : handler_(handler) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::ShowCanvasChange() {
  canvasChangeOnly_ = true;
  update();
}

void ClientArea::paintEvent(QPaintEvent*) {
  if (!canvasChangeOnly_) handler_.FormPaint();
  canvasChangeOnly_ = false;
  QPainter painter(this);
  painter.drawImage(0, 0, handler_.Canvas());
}

void ClientArea::resizeEvent(QResizeEvent*) { handler_.FormResize(); }

void ClientArea::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  handler_.FormMouseDown(p.x(), p.y());
}

}  // namespace sorveta
