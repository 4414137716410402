#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace sorveta {

class BoardDrawingCache;

// The picture of one point at its size. Presses pass through to the client area.
class CellImage final : public QWidget {
 public:
  explicit CellImage(QWidget* parent);
  // Where the cell finds its picture drawn at its real size, and which palace-diagonal corners
  // it carries; without them the picture is scaled.
  void SetDrawing(BoardDrawingCache* drawings, std::function<int()> corners);
  // The picture the cell shows, and the template it is (0 when it is something else, such as
  // another program's picture left on the clipboard): a template is drawn anew at the cell's
  // device size rather than stretched.
  void SetPicture(const QImage& picture, int templateNumber = 0);
  const QImage& picture() const { return picture_; }
  // A piece template drawn half a turn round, for the player on the far side of the picture; the
  // point's lines and the picture itself (and so the clipboard) stay as they are.
  void SetPieceTurned(bool turned);
  bool pieceTurned() const { return pieceTurned_; }
  // The palace-diagonal corners it draws now.
  int corners() const { return corners_ ? corners_() : 0; }
  int templateNumber() const { return templateNumber_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  int templateNumber_ = 0;
  bool pieceTurned_ = false;
  BoardDrawingCache* drawings_ = nullptr;
  std::function<int()> corners_;
};

}  // namespace sorveta
