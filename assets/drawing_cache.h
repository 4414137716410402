#pragma once

#include <QImage>
#include <QString>
#include <map>
#include <utility>

#include "assets/board_drawing.h"

namespace sorveta {

// The board pictures drawn at the size a cell covers on the screen, each drawn once per size.
class BoardDrawingCache {
 public:
  explicit BoardDrawingCache(const QString& fontFile = BoardDrawing::DefaultFontFile());

  // Picture n (1..51) for a cell of cellSize logical pixels on a screen of the given device
  // pixel ratio, with the palace diagonals through `corners` (PalaceDiagonalCorners). It is
  // qRound(cellSize * ratio) pixels square and carries the ratio, so drawn at the cell's top
  // left it covers the cell one device pixel to one. Asking for another device size forgets the
  // pictures of the last one. Without the font, the template is scaled instead; a null image
  // for n out of range or a cell of no pixels.
  QImage Picture(int n, int cellSize, qreal devicePixelRatio, int corners = 0);

 private:
  BoardDrawing drawing_;
  int deviceSize_ = 0;
  std::map<std::pair<int, int>, QImage> pictures_;  // by picture and corners
};

}  // namespace sorveta
