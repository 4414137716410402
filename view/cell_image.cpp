#include "view/cell_image.h"

#include <QPainter>

namespace sorveta {

CellImage::CellImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setVisible(false);
}

void CellImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void CellImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), picture_);
}

}  // namespace sorveta
