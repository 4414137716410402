#include "view/cell_image.h"

#include <QPainter>

#include "assets/drawing_cache.h"

namespace sorveta {

CellImage::CellImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setVisible(false);
}

void CellImage::SetDrawing(BoardDrawingCache* drawings, std::function<int()> corners) {
  drawings_ = drawings;
  corners_ = std::move(corners);
}

void CellImage::SetPicture(const QImage& picture, int templateNumber) {
  picture_ = picture;
  templateNumber_ = templateNumber;
  update();
}

void CellImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  if (drawings_ && templateNumber_ > 0 && width() == height()) {
    const QImage drawn = drawings_->Picture(templateNumber_, width(), devicePixelRatioF(),
                                            corners_ ? corners_() : 0);
    if (!drawn.isNull()) {
      painter.drawImage(QPointF(0, 0), drawn);
      return;
    }
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), picture_);
}

}  // namespace sorveta
