/*
 * Keeps a hidden child widget matched to its parent's size and on top, by filtering the parent's
 * events.
 */
#include "view/board_overlay.h"

#include <QEvent>

namespace sorveta {

BoardOverlay::BoardOverlay(QWidget& clientArea, const QString& name) : QWidget(&clientArea) {
  setObjectName(name);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
  setGeometry(clientArea.rect());
  clientArea.installEventFilter(this);
  hide();
}

bool BoardOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent()) {
    if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // A new child is stacked above its older siblings, so the overlay moves up again.
    if (event->type() == QEvent::ChildAdded) raise();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sorveta
