#pragma once

#include <QColor>

#include "view/board_overlay.h"

namespace sorveta {

class BoardView;

// A move suggested to the player: an arrow from the centre of its origin to the centre of its
// target, over the point pictures. It follows the board's turn and size as the other marks do;
// the pictures, and so the clipboard, are never touched, and presses pass to the board. It is
// hidden while there is no move to show.
class HintArrow final : public BoardOverlay {
 public:
  HintArrow(const BoardView& view, QWidget& clientArea);

  // Board points (file, rank), as the board view numbers them.
  void SetMove(int fromFile, int fromRank, int toFile, int toRank);
  void Clear() { SetMove(0, 0, 0, 0); }
  bool HasMove() const { return fromFile_ != 0; }

  // Green, which neither the board's red, the pieces' yellow nor the last move's blue uses; the
  // board shows through it.
  static QColor Color() { return QColor(0, 150, 70, 170); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const BoardView& view_;
  int fromFile_ = 0;
  int fromRank_ = 0;
  int toFile_ = 0;
  int toRank_ = 0;
};

}  // namespace sorveta
