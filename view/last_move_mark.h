#pragma once

#include <QWidget>


namespace sorveta {

// Frames the origin and the target of the last move, drawn over the point pictures: a sibling of
// the cells stacked above them, transparent to the mouse, that covers the client area. The
// pictures, and so the clipboard, are never touched.
class BoardView;

class LastMoveMark final : public QWidget {
 public:
  LastMoveMark(const BoardView& view, QWidget& clientArea);

  // Marks a move, or nothing when fromFile is 0.
  void SetMove(int fromFile, int fromRank, int toFile, int toRank);
  void Clear() { SetMove(0, 0, 0, 0); }
  bool HasMove() const { return fromFile_ != 0; }
  // Whether the mark is drawn now: a move to mark and the option on.
  bool IsShown() const { return isVisible() && HasMove(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  const BoardView& view_;
  int fromFile_ = 0;
  int fromRank_ = 0;
  int toFile_ = 0;
  int toRank_ = 0;
};

}  // namespace sorveta
