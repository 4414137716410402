// Draws the window of a two-player game on a clock, black in its byoyomi, into a PNG for the
// docs: clock_shot <out.png>. Offscreen; the moves are played through the window and the time
// moved by hand, so the clocks show what a player sees at that moment.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "tests/window/fakes.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: clock_shot <out.png>\n");
    return 2;
  }
  using sorveta::Millis;
  constexpr Millis kSecond = 1000;
  sorveta::testing::FormFixture f;
  sorveta::TForm1& form = f.form;
  f.Click(form.ningen);
  // 5 minutes, then 30 seconds three times.
  form.session().ChooseTimeControl(
      sorveta::TimeControl::Both({.main = 300 * kSecond, .byoyomi = 30 * kSecond, .periods = 3}));
  const auto play = [&f](Millis spent, int fromFile, int fromRank, int toFile, int toRank) {
    f.time.now += spent;
    f.Press(fromFile, fromRank);
    f.Press(toFile, toRank);
  };
  // 炮二平五 馬８進７ 馬二進三, black's main time gone on its first move; black thinks on.
  play(62 * kSecond, 8, 8, 5, 8);
  play(305 * kSecond, 8, 1, 7, 3);
  play(20 * kSecond, 8, 10, 7, 8);
  f.time.now += 18 * kSecond;
  form.session().ClockTick();
  QApplication::processEvents();
  if (!form.grab().toImage().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "clock_shot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
