// The window's own timings, offscreen:
//  - lay out and paint the whole board after a resize, at 27, 81 and 160-pixel points (the first
//    paint at a new size draws the pictures anew; later ones reuse them);
//  - the event loop's longest gap while 上級 thinks: a 1 ms timer probes the loop from the red
//    move until the computer's move is staged, over several turns;
//  - the same on a 10 minutes + 5 seconds clock, the clocks shown and told every tenth, and the
//    level dividing its time by them (the goal: under 16 ms, a frame).
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/window/fakes.h"

using namespace sorveta;
using namespace sorveta::testing;

namespace {

double PaintMs(TForm1& form) {
  QElapsedTimer clock;
  clock.start();
  form.FormResize();
  QImage target(form.clientArea()->size() * form.devicePixelRatioF(), QImage::Format_RGB32);
  target.setDevicePixelRatio(form.devicePixelRatioF());
  form.clientArea()->render(&target);
  return clock.nsecsElapsed() / 1e6;
}

void ResizeAndPaint() {
  std::printf("lay out and paint the board (ms, median of 9)\n");
  for (int cell : {27, 81, 160}) {
    std::vector<double> first, again;
    for (int i = 0; i < 9; ++i) {
      // The resize to a size never shown before: layout, and each picture drawn at that size
      // as the event loop paints.
      FormFixture f;
      f.SetClientSize(cell * 12 + 300, (cell + 3) * 12);
      QElapsedTimer clock;
      clock.start();
      f.SetClientSize(cell * 12 + 300, cell * 12);
      first.push_back(clock.nsecsElapsed() / 1e6);
      again.push_back(PaintMs(f.form));
    }
    std::sort(first.begin(), first.end());
    std::sort(again.begin(), again.end());
    std::printf("  %3d px points: %6.2f resize to a new size, %6.2f repaint\n", cell, first[4],
                again[4]);
  }
}

void LatencyWhileThinking(int turns, bool onTheClock) {
  FormFixture f;
  f.form.LevelClick(Level::kAdvanced);
  QElapsedTimer wall;
  wall.start();
  if (onTheClock) {
    f.form.session().ChooseTimeControl(
        TimeControl::Both({.main = 600 * Millis{1000}, .increment = 5 * Millis{1000}}));
  }
  // The clocks read the wall's time through the fixture's hand-moved clock.
  QTimer wallClock;
  QObject::connect(&wallClock, &QTimer::timeout, [&] { f.time.now = wall.elapsed(); });
  wallClock.start(1);
  std::vector<double> worst;
  const char* moves[][4] = {{"3", "7", "3", "6"}, {"7", "7", "7", "6"}, {"1", "7", "1", "6"},
                            {"9", "7", "9", "6"}, {"2", "8", "2", "4"}, {"8", "8", "8", "4"}};
  for (int t = 0; t < turns && t < 6; ++t) {
    GameState& s = f.form.state();
    const int fromFile = std::atoi(moves[t][0]), fromRank = std::atoi(moves[t][1]);
    f.Press(fromFile, fromRank);
    f.Press(std::atoi(moves[t][2]), std::atoi(moves[t][3]));
    if (s.computerTurn != 1) break;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, gap = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      gap = std::max(gap, now - last);
      last = now;
    });
    probe.start(1);
    f.form.Timer2Timer();
    while (f.form.Thinking()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    probe.stop();
    worst.push_back(gap / 1e6);
    f.form.Timer1Timer();
    f.form.Timer1Timer();
  }
  std::printf(onTheClock ? "event loop while 上級 thinks on the clock, the clocks shown: longest "
                           "gap per turn (ms):"
                         : "event loop while 上級 thinks: longest gap per turn (ms):");
  for (double w : worst) std::printf(" %.1f", w);
  if (onTheClock && f.form.clockRow()->isHidden()) std::printf(" (the clocks were not shown)");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ResizeAndPaint();
  LatencyWhileThinking(6, false);
  LatencyWhileThinking(6, true);
  return 0;
}
