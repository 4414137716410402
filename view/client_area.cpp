/*
 * Turns the widget's Qt events into calls on the client handler and copies the handler's canvas to
 * the screen. A flag shared by the repaint request and the paint event tells whether the handler
 * must first redraw the canvas or whether it is already up to date.
 */
#include "view/client_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "view/board_accessible.h"
#include "view/texts.h"

namespace sorveta {

ClientArea::ClientArea(ClientHandler& handler) : handler_(handler) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  InstallBoardAccessibility();  // before anything asks for this widget's interface
  setAccessibleName(QString::fromUtf8(texts::kBoardName));
}

void ClientArea::ShowCanvasChange() {
  canvasChangeOnly_ = true;
  update();
}

void ClientArea::paintEvent(QPaintEvent* event) {
  if (!canvasChangeOnly_) handler_.FormPaint();
  canvasChangeOnly_ = false;
  // Only what needs showing: at large sizes the canvas holds megapixels.
  const QImage& canvas = handler_.Canvas();
  const QRect shown = event->rect();
  const qreal ratio = canvas.devicePixelRatio();
  QPainter painter(this);
  // The source rectangle is in canvas pixels: at ratio 1.5, a 100 × 40 area at (10, 20) reads 150
  // × 60 pixels from (15, 30).
  painter.drawImage(shown, canvas,
                    QRectF(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio));
}

void ClientArea::resizeEvent(QResizeEvent*) { handler_.FormResize(); }

void ClientArea::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  handler_.FormMouseDown(p.x(), p.y());
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  handler_.FormMouseUp(p.x(), p.y());
}

void ClientArea::keyPressEvent(QKeyEvent* event) {
  // A key the handler did not use gets QWidget's default handling, which lets it go on to the
  // parent.
  if (!handler_.FormKeyDown(event->key())) QWidget::keyPressEvent(event);
}

}  // namespace sorveta
