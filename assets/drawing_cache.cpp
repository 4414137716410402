/*
 * Keeps the drawn pictures of one device size, falling back to scaled templates where drawing
 * fails.
 */
#include "assets/drawing_cache.h"

#include <QtMath>

#include "assets/pictures.h"

namespace sorveta {

BoardDrawingCache::BoardDrawingCache(const QString& fontFile) : drawing_(fontFile) {}

QImage BoardDrawingCache::Picture(int n, int cellSize, qreal devicePixelRatio, int corners) {
  const int size = qRound(cellSize * devicePixelRatio);
  if (n < 1 || n > 51 || size < 1) return QImage();
  if (size != deviceSize_) {
    pictures_.clear();
    deviceSize_ = size;
  }
  // A new key inserts a null image, filled below through this reference.
  QImage& picture = pictures_[{n, corners}];
  if (picture.isNull()) {
    picture = drawing_.Draw(n, size, Sampling::kSmooth, corners);
    // Sizes 1 to 7 also land here, since Draw refuses them.
    if (picture.isNull()) {
      picture =
          TemplatePicture(n).scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(devicePixelRatio);
  }
  return picture;
}

}  // namespace sorveta
