#include "view/cell_image.h"

#include <QPainter>

#include "assets/board_drawing.h"
#include "assets/drawing_cache.h"
#include "view/templates.h"

namespace sorveta {
namespace {

// The corners a picture's corners become when it is turned half round.
int HalfTurnCorners(int corners) {
  int turned = 0;
  if (corners & kUpperLeftCorner) turned |= kLowerRightCorner;
  if (corners & kUpperRightCorner) turned |= kLowerLeftCorner;
  if (corners & kLowerLeftCorner) turned |= kUpperRightCorner;
  if (corners & kLowerRightCorner) turned |= kUpperLeftCorner;
  return turned;
}

// Pixel for pixel, so that nothing is resampled.
QImage HalfTurned(const QImage& picture) {
  QImage turned = picture.mirrored(true, true);
  turned.setDevicePixelRatio(picture.devicePixelRatio());
  return turned;
}

}  // namespace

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

void CellImage::SetPieceTurned(bool turned) {
  if (turned == pieceTurned_) return;
  pieceTurned_ = turned;
  if (IsPiecePicture(templateNumber_)) update();
}

void CellImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  const bool turn = pieceTurned_ && IsPiecePicture(templateNumber_);
  if (drawings_ && templateNumber_ > 0 && width() == height()) {
    // The diagonals belong to the point's place, not to the piece: asked for where they fall
    // on the picture before it turns.
    const int corners = corners_ ? corners_() : 0;
    const QImage drawn = drawings_->Picture(templateNumber_, width(), devicePixelRatioF(),
                                            turn ? HalfTurnCorners(corners) : corners);
    if (!drawn.isNull()) {
      painter.drawImage(QPointF(0, 0), turn ? HalfTurned(drawn) : drawn);
      return;
    }
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), turn ? HalfTurned(picture_) : picture_);
}

}  // namespace sorveta
