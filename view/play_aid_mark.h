#pragma once

#include <QPoint>
#include <vector>

#include "engine/move_targets.h"
#include "view/board_overlay.h"

namespace sorveta {

class BoardView;

// The play aids over the point pictures: a dot on each point the selected piece may move to (a
// hollow ring of another colour where the move would leave its own general to be taken), and a
// ring around a general the other side can take now. Like the last-move mark it is a sibling of
// the cells stacked above them, transparent to the mouse; the pictures, and so the clipboard, are
// never touched. It shows what it is given and is hidden while that is nothing.
class PlayAidMark final : public BoardOverlay {
 public:
  PlayAidMark(const BoardView& view, QWidget& clientArea);

  void SetTargets(std::vector<MoveTarget> targets);
  // Board points (file, rank) of the generals to ring.
  void SetGeneralsInReach(std::vector<QPoint> generals);
  const std::vector<MoveTarget>& targets() const { return targets_; }
  const std::vector<QPoint>& generalsInReach() const { return generals_; }

  static QColor SafeColor() { return QColor(20, 110, 60); }
  static QColor UnsafeColor() { return QColor(190, 0, 190); }
  static QColor CheckColor() { return QColor(255, 130, 0); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Changed();

  const BoardView& view_;
  std::vector<MoveTarget> targets_;
  std::vector<QPoint> generals_;
};

}  // namespace sorveta
