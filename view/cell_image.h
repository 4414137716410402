#pragma once

#include <QImage>
#include <QWidget>

namespace sorveta {

// The picture of one point, scaled to its size. Presses pass through to the client area.
class CellImage final : public QWidget {
 public:
  explicit CellImage(QWidget* parent);
  void SetPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace sorveta
