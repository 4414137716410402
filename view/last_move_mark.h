#pragma once

#include "view/board_overlay.h"

namespace sorveta {

class BoardView;

// Frames the origin and the target of the last move, over the point pictures.
class LastMoveMark final : public BoardOverlay {
 public:
  LastMoveMark(const BoardView& view, QWidget& clientArea);

  // Marks a move, or nothing when fromFile is 0.
  void SetMove(int fromFile, int fromRank, int toFile, int toRank);
  void Clear() { SetMove(0, 0, 0, 0); }
  bool HasMove() const { return fromFile_ != 0; }
  // Whether the mark is drawn now: a move to mark and the option on.
  bool IsShown() const { return isVisible() && HasMove(); }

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
