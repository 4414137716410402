#pragma once

#include <QWidget>

namespace sorveta {

// The keyboard's mark: a frame around one point, drawn over the point pictures without
// touching them. Presses pass through to the client area.
class FocusMark final : public QWidget {
 public:
  explicit FocusMark(QWidget* clientArea);
  // Frames the point at screen column `file` and row `rank` of a board whose points are
  // cellSize pixels square.
  void Frame(int file, int rank, int cellSize);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect frame_;
};

}  // namespace sorveta
