#pragma once

#include <QImage>
#include <QWidget>

namespace sorveta {

// What the window does with the events of its client area.
class ClientHandler {
 public:
  virtual ~ClientHandler() = default;
  virtual void FormPaint() = 0;
  virtual void FormResize() = 0;
  virtual void FormMouseDown(int x, int y) = 0;
  virtual const QImage& Canvas() const = 0;
};

// The window's client area: shows the canvas the board view draws into, and passes its paint,
// resize and mouse-press events on. Every mouse button counts as a press.
class ClientArea final : public QWidget {
 public:
  explicit ClientArea(ClientHandler& handler);
  // Shows what was just drawn on the canvas. Text drawn straight onto the window is not a paint
  // of the window, so this repaint does not lay the board out again.
  void ShowCanvasChange();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  ClientHandler& handler_;
  bool canvasChangeOnly_ = false;
};

}  // namespace sorveta
