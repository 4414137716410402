#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "record/game_analysis.h"

namespace sorveta {

// 形勢グラフ: the verdict on every point of the game, from red's side, half-moves along, red's
// advantage up. Red's side of the zero line is filled red, black's dark blue; the point shown on
// the board is a vertical line, and the moves judged 悪手 or 疑問手 are dots on the curve. A press
// or a drag picks the point under it.
class EvalGraph final : public QWidget {
 public:
  explicit EvalGraph(QWidget* parent = nullptr);

  // evals[k]: the verdict after k half-moves, or nothing where none was made; marks[k - 1]: what
  // half-move k cost its mover. A point without a verdict leaves a gap in the curve.
  void SetEvals(const std::vector<std::optional<PositionEval>>& evals,
                const std::vector<MoveMark>& marks);
  // The point shown on the board; -1 for none.
  void SetCurrent(int point);
  int current() const { return current_; }
  // The number of half-moves along the graph: the last point's number.
  int lastPoint() const { return static_cast<int>(evals_.size()) - 1; }

  // Where point k stands across, and the point nearest to x (-1 while there is none).
  qreal PointX(int point) const;
  int PointAtX(qreal x) const;
  // Where a verdict stands up the graph: the zero line in the middle, ±10 soldiers and the mates
  // at the edges.
  qreal EvalY(const PositionEval& eval) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  static QColor RedColor() { return QColor(220, 30, 30); }
  static QColor BlackColor() { return QColor(30, 45, 110); }
  static QColor BlunderColor() { return QColor(230, 0, 0); }
  static QColor DubiousColor() { return QColor(255, 170, 0); }

  std::function<void(int point)> onChosen;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The part of the widget the curve may use.
  QRectF Plot() const;
  // Tells onChosen of the point under x, once per point during a drag.
  void Choose(qreal x);

  std::vector<std::optional<PositionEval>> evals_;
  std::vector<MoveMark> marks_;
  int current_ = -1;
  int dragPoint_ = -1;  // the point last chosen by the button held down
};

}  // namespace sorveta
