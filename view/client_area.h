#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace sorveta {

// What the window does with the events of its client area.
class ClientHandler {
 public:
  virtual ~ClientHandler() = default;
  virtual void FormPaint() = 0;
  virtual void FormResize() = 0;
  virtual void FormMouseDown(int x, int y) = 0;
  // A button let go: the end of a drag that began with a press.
  virtual void FormMouseUp(int /*x*/, int /*y*/) {}
  // Returns whether the key was used.
  virtual bool FormKeyDown(int key) = 0;
  virtual const QImage& Canvas() const = 0;
  // What a screen reader says of the status row and of the point under the keyboard's mark
  // (empty while the mark is hidden).
  virtual QString StatusForReader() const = 0;
  virtual QString FocusedPointForReader() const = 0;
};

// The window's client area: shows the canvas the board view draws into, and passes its paint,
// resize, mouse-press and key events on. Every mouse button counts as a press.
class ClientArea final : public QWidget {
  Q_OBJECT  // its own class name, by which screen readers' interface for it is found

 public:
  explicit ClientArea(ClientHandler& handler);
  // Shows what was just drawn on the canvas. Text drawn straight onto the window is not a paint
  // of the window, so this repaint does not lay the board out again.
  void ShowCanvasChange();
  ClientHandler& handler() const { return handler_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ClientHandler& handler_;
  bool canvasChangeOnly_ = false;
};

}  // namespace sorveta
