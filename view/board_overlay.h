#pragma once

#include <QWidget>

namespace sorveta {

// A layer drawn over the point pictures: a child of the client area that covers it, follows its
// size and stays above the cells created after it, transparent to the mouse. The pictures, and so
// the clipboard, are never touched. Starts hidden.
class BoardOverlay : public QWidget {
 public:
  BoardOverlay(QWidget& clientArea, const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace sorveta
