#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "session/game_session.h"

class QLabel;

namespace sorveta {

// A time as the clocks show it: "m:ss" ("h:mm:ss" from an hour), and under ten seconds its
// tenth ("0:09.4"); rounded down, so that a clock shows 0:00.0 only when it has run out.
QString ClockTimeText(Millis time);
// One clock's face as the screen shows it after the side's name: the time, in byoyomi the
// periods left, the move cap's time left, and the marks of a pause and of a flag.
QString ClockFaceText(const ClockFace& face, bool paused);
// The same as a screen reader says it: 「紅方の時計 9分55秒」, whose turn it is, the rest after.
QString SpokenClock(int side, const ClockFace& face, bool running, bool paused);

// The two clocks under the board, red's on the left: the one that runs is highlighted.
class ClockPanel final : public QWidget {
 public:
  explicit ClockPanel(QWidget* owner);
  void Show(const ClockView& view);
  QLabel* face(int side) const { return faces_[side]; }

 private:
  std::array<QLabel*, 2> faces_;
  std::array<int, 2> shownState_ = {-1, -1};  // the style each face has, to set it only anew
};

}  // namespace sorveta
