#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <functional>

#include "app/clock_panel.h"
#include "app/time_control_dialog.h"
#include "session/game_history.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

constexpr Millis kSecond = 1000;

Services ServicesOf(FormFixture& f) {
  return Services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()};
}

std::string Spoken(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name).toStdString() : std::string();
}

// 持ち時間 after every item 対局条件 had, 一時停止 after the draw offer; the pause is closed
// while the game has no clock, as every game has by default.
TEST(ClockMenus, FollowTheItemsBeforeThem) {
  FormFixture f;
  TForm1& form = f.form;
  const QList<QAction*> conditions = form.zyouken->actions();
  ASSERT_FALSE(conditions.empty());
  EXPECT_EQ(conditions.back(), form.motizikan);
  EXPECT_EQ(conditions[conditions.size() - 2], form.kuromotu);
  EXPECT_EQ(form.motizikan->text().toStdString(), "持ち時間…");
  EXPECT_FALSE(form.motizikan->isCheckable());
  const QList<QAction*> game = form.game->actions();
  ASSERT_FALSE(game.empty());
  EXPECT_EQ(game.back(), form.itiziteisi);
  EXPECT_EQ(game[game.size() - 2], form.hikiwake);
  EXPECT_EQ(form.itiziteisi->text().toStdString(), "一時停止");
  EXPECT_TRUE(form.itiziteisi->isCheckable());
  emit form.game->aboutToShow();
  EXPECT_FALSE(form.itiziteisi->isEnabled());
  EXPECT_FALSE(form.itiziteisi->isChecked());
  // No clock, no row for one: the window as it has always been.
  EXPECT_EQ(form.session().conditions().timeControl, std::nullopt);
  EXPECT_TRUE(form.clockRow()->isHidden());
  EXPECT_EQ(form.clientArea()->size(), QSize(536, 327));
}

SideControl Sudden(Millis main) { return {.main = main}; }

ClockFace Shows(Millis shown, std::optional<Millis> moveLeft = std::nullopt) {
  ClockFace face;
  face.shown = shown;
  face.moveLeft = moveLeft;
  return face;
}
ClockFace InByoyomi(Millis shown, int periods, bool flagged = false) {
  ClockFace face = Shows(shown);
  face.byoyomi = true;
  face.periods = periods;
  face.flagged = flagged;
  return face;
}

// Each preset, then fields filled by hand, give the control the dialog hands on.
TEST(TimeControlDialog, PresetsAndFieldsGiveTheirControls) {
  TimeControlDialog dialog(nullptr);
  EXPECT_EQ(dialog.Choice(), ClockChoice{}) << "なし, 100 ms and no pause on minimising at first";
  EXPECT_TRUE(dialog.sameForBoth()->isChecked());

  const SideControl presets[] = {
      {.main = 600 * kSecond, .increment = 5 * kSecond},
      Sudden(900 * kSecond),
      {.main = 300 * kSecond, .byoyomi = 30 * kSecond},
      Sudden(60 * kSecond),
      {.byoyomi = 30 * kSecond},
      {.main = 180 * kSecond, .increment = 2 * kSecond},
      {.main = 1500 * kSecond, .increment = 10 * kSecond},
      {.main = 600 * kSecond, .byoyomi = 30 * kSecond, .periods = 3},
      {.main = 1200 * kSecond, .byoyomi = 60 * kSecond},
  };
  ASSERT_EQ(dialog.presets()->count(), 1 + static_cast<int>(std::size(presets)));
  EXPECT_EQ(dialog.presets()->itemText(1).toStdString(), "10分＋5秒");
  EXPECT_EQ(dialog.presets()->itemText(5).toStdString(), "30秒読みのみ");
  for (int i = 0; i < static_cast<int>(std::size(presets)); ++i) {
    dialog.sameForBoth()->setChecked(false);
    dialog.presets()->setCurrentIndex(i + 1);
    emit dialog.presets()->activated(i + 1);
    EXPECT_EQ(dialog.Choice().control, TimeControl::Both(presets[i]))
        << dialog.presets()->itemText(i + 1).toStdString();
    EXPECT_TRUE(dialog.sameForBoth()->isChecked());
    EXPECT_TRUE(dialog.Acceptable());
  }

  using Fields = TimeControlDialog::SideFields;
  const auto kind = [](const Fields& f, int k) { f.kind->setCurrentIndex(f.kind->findData(k)); };
  struct Case {
    const char* what;
    std::function<void(const Fields& red, const Fields& black, QCheckBox* same)> fill;
    std::optional<TimeControl> control;
  };
  const Case cases[] = {
      {"なし", [&](const Fields& r, const Fields&, QCheckBox*) { kind(r, 0); }, std::nullopt},
      {"切れ負け 3分",
       [&](const Fields& r, const Fields&, QCheckBox*) {
         kind(r, 1);
         r.minutes->setValue(3);
         r.seconds->setValue(0);
         r.increment->setValue(9);  // not the kind's: left out
       },
       TimeControl::Both(Sudden(180 * kSecond))},
      {"フィッシャー 1分30秒＋3秒、1手60秒まで",
       [&](const Fields& r, const Fields&, QCheckBox*) {
         kind(r, 2);
         r.minutes->setValue(1);
         r.seconds->setValue(30);
         r.increment->setValue(3);
         r.moveCap->setValue(60);
       },
       TimeControl::Both(
           {.main = 90 * kSecond, .increment = 3 * kSecond, .moveCap = 60 * kSecond})},
      {"秒読みのみ、10秒を5回",
       [&](const Fields& r, const Fields&, QCheckBox*) {
         kind(r, 3);
         r.minutes->setValue(0);
         r.seconds->setValue(0);
         r.byoyomi->setValue(10);
         r.periods->setValue(5);
       },
       TimeControl::Both({.byoyomi = 10 * kSecond, .periods = 5})},
      {"時間の手合割：紅 10分、黒 5分＋5秒",
       [&](const Fields& r, const Fields& b, QCheckBox* same) {
         same->setChecked(false);
         kind(r, 1);
         r.minutes->setValue(10);
         r.seconds->setValue(0);
         kind(b, 2);
         b.minutes->setValue(5);
         b.seconds->setValue(0);
         b.increment->setValue(5);
       },
       TimeControl{
           {Sudden(600 * kSecond), SideControl{.main = 300 * kSecond, .increment = 5 * kSecond}}}},
  };
  for (const Case& c : cases) {
    TimeControlDialog fresh(nullptr);
    fresh.side(0).moveCap->setValue(0);
    c.fill(fresh.side(0), fresh.side(1), fresh.sameForBoth());
    EXPECT_TRUE(fresh.Acceptable()) << c.what;
    EXPECT_EQ(fresh.Choice().control, c.control) << c.what;
  }
}

// The fields open as the kind needs them; a clock with nothing on it cannot be taken, and
// black's fields show only for a handicap by time. A choice put in comes out as it was.
TEST(TimeControlDialog, OpensTheKindsFieldsAndRefusesAClockWithoutTime) {
  TimeControlDialog dialog(nullptr);
  dialog.show();
  const TimeControlDialog::SideFields& red = dialog.side(0);
  const TimeControlDialog::SideFields& black = dialog.side(1);
  EXPECT_FALSE(red.minutes->isEnabled()) << "なし";
  EXPECT_FALSE(dialog.sameForBoth()->isEnabled());
  EXPECT_TRUE(black.box->isHidden());
  EXPECT_EQ(black.kind->findData(0), -1) << "none is the whole game's choice, red's field";
  struct Case {
    ClockKind kind;
    bool increment, byoyomi;
  };
  for (const Case& c :
       {Case{ClockKind::kSuddenDeath, false, false}, Case{ClockKind::kFischer, true, false},
        Case{ClockKind::kByoyomi, false, true}}) {
    red.kind->setCurrentIndex(red.kind->findData(static_cast<int>(c.kind)));
    EXPECT_TRUE(red.minutes->isEnabled());
    EXPECT_TRUE(red.moveCap->isEnabled());
    EXPECT_EQ(red.increment->isEnabled(), c.increment);
    EXPECT_EQ(red.byoyomi->isEnabled(), c.byoyomi);
    EXPECT_EQ(red.periods->isEnabled(), c.byoyomi);
    red.minutes->setValue(0);
    red.seconds->setValue(0);
    // Byoyomi alone is a clock; sudden death or an increment on nothing is not.
    EXPECT_EQ(dialog.Acceptable(), c.kind == ClockKind::kByoyomi);
    EXPECT_EQ(dialog.okButton()->isEnabled(), dialog.Acceptable());
  }
  EXPECT_EQ(red.periods->minimum(), 1);
  EXPECT_EQ(red.periods->maximum(), 10);

  const ClockChoice handicap{
      TimeControl{
          {SideControl{.main = 600 * kSecond, .byoyomi = 30 * kSecond, .periods = 3},
           SideControl{.main = 300 * kSecond, .increment = 5 * kSecond, .moveCap = 20 * kSecond}}},
      250, true};
  dialog.SetChoice(handicap);
  EXPECT_FALSE(dialog.sameForBoth()->isChecked());
  EXPECT_FALSE(black.box->isHidden());
  EXPECT_EQ(red.box->title().toStdString(), "紅方");
  EXPECT_EQ(dialog.Choice(), handicap);
  // Black's own fields count only while the sides differ.
  dialog.sameForBoth()->setChecked(true);
  EXPECT_TRUE(black.box->isHidden());
  EXPECT_EQ(red.box->title().toStdString(), "両者");
  EXPECT_EQ(dialog.Choice().control, TimeControl::Both(handicap.control->sides[0]));

  // Every field has a name a screen reader says, the side's first.
  for (QSpinBox* spin : dialog.findChildren<QSpinBox*>())
    EXPECT_FALSE(spin->accessibleName().isEmpty()) << spin->objectName().toStdString();
  EXPECT_EQ(Spoken(black.minutes), "黒方の持ち時間（分）");
  EXPECT_EQ(Spoken(red.periods), "紅方の秒読みの回数");
}

// OK hands the choice to the session and the settings; the next start plays by it, and the
// dialog opens with it. Cancel changes nothing.
TEST(TimeControlDialog, TheChoiceIsRememberedAcrossStarts) {
  FormFixture f;
  TForm1& form = f.form;
  f.Click(form.motizikan);
  TimeControlDialog* dialog = form.timeControlDialog();
  ASSERT_TRUE(dialog && dialog->isVisible());
  EXPECT_EQ(dialog->Choice(), ClockChoice{});
  dialog->ChoosePreset(2);  // 5分＋30秒読み
  dialog->reject();
  EXPECT_EQ(form.session().conditions().timeControl, std::nullopt);

  f.Click(form.motizikan);
  EXPECT_EQ(dialog->Choice().control, std::nullopt) << "the cancelled choice came back";
  const ClockChoice chosen{
      TimeControl{
          {SideControl{.main = 300 * kSecond, .byoyomi = 30 * kSecond, .periods = 3},
           SideControl{.main = 60 * kSecond, .increment = 2 * kSecond, .moveCap = 10 * kSecond}}},
      350, true};
  dialog->SetChoice(chosen);
  dialog->okButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(form.session().conditions().timeControl, chosen.control);
  EXPECT_EQ(form.session().moveOverhead(), 350);

  {
    TForm1 next(ServicesOf(f));
    EXPECT_EQ(next.session().conditions().timeControl, chosen.control);
    EXPECT_EQ(next.session().moveOverhead(), 350);
    next.motizikanClick();
    EXPECT_EQ(next.timeControlDialog()->Choice(), chosen);
    next.timeControlDialog()->SetChoice(ClockChoice{});  // なし again
    next.timeControlDialog()->okButton()->click();
  }
  TForm1 third(ServicesOf(f));
  EXPECT_EQ(third.session().conditions().timeControl, std::nullopt);
  EXPECT_EQ(third.session().moveOverhead(), 100);
}

// What the faces show and say: minutes and seconds, tenths under ten seconds, hours past an
// hour; in byoyomi the period's time and the periods left; the move cap's time beside.
TEST(ClockFaces, ShowAndSayTheTimeLeft) {
  struct Case {
    ClockFace face;
    bool running, paused;
    const char* shown;
    const char* spoken;  // red's
  };
  const Case cases[] = {
      {Shows(595 * kSecond + 999), true, false, "9:55", "紅方の時計 9分55秒 手番"},
      {Shows(600 * kSecond), false, false, "10:00", "紅方の時計 10分"},
      {Shows(10 * kSecond), false, false, "0:10", "紅方の時計 10秒"},
      {Shows(9999), true, false, "0:09.9", "紅方の時計 9.9秒 手番"},
      {Shows(40), true, false, "0:00.0", "紅方の時計 0.0秒 手番"},
      {Shows(3725 * kSecond), false, false, "1:02:05", "紅方の時計 1時間2分5秒"},
      {InByoyomi(25 * kSecond, 3), true, false, "秒読み 0:25（3回）",
       "紅方の時計 秒読み 25秒 残り3回 手番"},
      {Shows(120 * kSecond, 45 * kSecond), true, false, "2:00\u30001手 0:45",
       "紅方の時計 2分 1手の残り45秒 手番"},
      {InByoyomi(0, 0, true), false, false, "秒読み 0:00.0（0回）\u3000時間切れ",
       "紅方の時計 秒読み 0.0秒 残り0回 時間切れ"},
      {Shows(61 * kSecond), true, true, "1:01\u3000一時停止中",
       "紅方の時計 1分1秒 手番 一時停止中"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockFaceText(c.face, c.paused).toStdString(), c.shown) << c.spoken;
    EXPECT_EQ(SpokenClock(0, c.face, c.running, c.paused).toStdString(), c.spoken);
  }
  EXPECT_EQ(SpokenClock(1, Shows(5 * kSecond), false, false).toStdString(), "黒方の時計 5.0秒");
}

QColor Inside(QLabel* face) {
  const QImage image = face->grab().toImage();
  return image.pixelColor(6, image.height() / 2);
}

// The row under the board comes with the first clocks and goes with nothing: the window grows
// and shrinks by it, the board keeps its size. The faces say the time, and the running one is
// the highlighted one, through the screen reader's interface too.
TEST(ClockRow, ComesAndGoesUnderTheBoardWhichKeepsItsSize) {
  FormFixture f;
  TForm1& form = f.form;
  const QSize client = form.clientArea()->size();
  const int cell = form.view().cellSize();
  const int height = form.height();
  ClockView view{TimeControl::Both(Sudden(600 * kSecond)),
                 {Shows(595 * kSecond), Shows(600 * kSecond)},
                 0,
                 false};
  form.ShowClocks(view);
  QApplication::processEvents();
  ASSERT_FALSE(form.clockRow()->isHidden());
  const int row = form.clockRow()->height();
  EXPECT_GT(row, 10);
  EXPECT_EQ(form.height(), height + row);
  EXPECT_EQ(form.clientArea()->size(), client);
  EXPECT_EQ(form.view().cellSize(), cell);
  // Under the board, across it.
  const QRect board = form.clientArea()->geometry();
  EXPECT_GE(form.clockRow()->geometry().top(), board.bottom());

  QLabel* red = form.clockPanel()->face(0);
  QLabel* black = form.clockPanel()->face(1);
  EXPECT_EQ(red->text().toStdString(), "紅\u30009:55");
  EXPECT_EQ(Spoken(red), "紅方の時計 9分55秒 手番");
  EXPECT_EQ(Spoken(black), "黒方の時計 10分");
  const QColor running = Inside(red);
  const QColor waiting = Inside(black);
  EXPECT_NE(running, waiting);

  // Black's turn: the highlight moves; told again, the row stays as it is.
  view.running = 1;
  view.faces[1].shown = 9400;
  form.ShowClocks(view);
  QApplication::processEvents();
  EXPECT_EQ(form.height(), height + row);
  EXPECT_EQ(black->text().toStdString(), "黒\u30000:09.4");
  EXPECT_EQ(Spoken(black), "黒方の時計 9.4秒 手番");
  EXPECT_EQ(Inside(black), running);
  EXPECT_EQ(Inside(red), waiting);

  // With the analysis line as well, each row adds its own height.
  f.Click(form.kentouMode);
  QApplication::processEvents();
  EXPECT_EQ(form.clientArea()->size(), client);
  f.Click(form.kentouMode);
  QApplication::processEvents();

  form.ShowClocks(std::nullopt);
  QApplication::processEvents();
  EXPECT_TRUE(form.clockRow()->isHidden());
  EXPECT_EQ(form.height(), height);
  EXPECT_EQ(form.clientArea()->size(), client);
  EXPECT_EQ(form.view().cellSize(), cell);
}

// Chooses a control through the dialog, as the player does.
void Choose(FormFixture& f, const ClockChoice& choice) {
  f.Click(f.form.motizikan);
  f.form.timeControlDialog()->SetChoice(choice);
  f.form.timeControlDialog()->okButton()->click();
}

// A game given a clock before its first move shows the clocks at once, red's running; 一時停止
// opens, marks the pause and stops play; minimising pauses only when asked to, and restoring
// resumes only the pause the minimising made.
TEST(ClockRow, ShowsTheSessionsClocksAndThePauseFollowsIt) {
  FormFixture f;
  TForm1& form = f.form;
  f.Click(form.ningen);
  const QSize client = form.clientArea()->size();
  const int height = form.height();
  Choose(f, {TimeControl::Both(Sudden(300 * kSecond)), 100, false});
  QApplication::processEvents();
  ASSERT_FALSE(form.clockRow()->isHidden());
  EXPECT_EQ(form.height(), height + form.clockRow()->height());
  EXPECT_EQ(form.clientArea()->size(), client);
  EXPECT_EQ(Spoken(form.clockPanel()->face(1)), "黒方の時計 5分");
  EXPECT_TRUE(Spoken(form.clockPanel()->face(0)).ends_with(" 手番"))
      << Spoken(form.clockPanel()->face(0));

  const auto pauseItem = [&] {
    emit form.game->aboutToShow();
    return std::pair(form.itiziteisi->isEnabled(), form.itiziteisi->isChecked());
  };
  EXPECT_EQ(pauseItem(), std::pair(true, false));
  f.Click(form.itiziteisi);
  EXPECT_TRUE(form.session().Paused());
  EXPECT_EQ(pauseItem(), std::pair(true, true));
  EXPECT_FALSE(form.session().PressOpen());
  EXPECT_TRUE(form.clockPanel()->face(0)->text().contains(QStringLiteral("一時停止中")));
  f.Click(form.itiziteisi);
  EXPECT_FALSE(form.session().Paused());
  EXPECT_EQ(pauseItem(), std::pair(true, false));

  struct Case {
    bool option, byHand;
    bool pausedWhileMinimised, pausedAfter;
  };
  for (const Case& c : {Case{false, false, false, false}, Case{true, false, true, false},
                        Case{true, true, true, true}}) {
    Choose(f, {TimeControl::Both(Sudden(300 * kSecond)), 100, c.option});
    if (c.byHand) f.Click(form.itiziteisi);
    form.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(form.session().Paused(), c.pausedWhileMinimised) << c.option << c.byHand;
    EXPECT_EQ(form.itiziteisi->isChecked(), c.pausedWhileMinimised);
    form.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(form.session().Paused(), c.pausedAfter) << c.option << c.byHand;
    EXPECT_EQ(form.itiziteisi->isChecked(), c.pausedAfter);
    if (form.session().Paused()) f.Click(form.itiziteisi);
  }

  // なし before the first move: the clocks go, and the window is as it was.
  Choose(f, {});
  QApplication::processEvents();
  EXPECT_TRUE(form.clockRow()->isHidden());
  EXPECT_EQ(form.height(), height);
  EXPECT_EQ(form.clientArea()->size(), client);
  EXPECT_EQ(pauseItem(), std::pair(false, false));
}

// A start with a control remembered opens with the clocks, the board at its start-up size.
TEST(ClockRow, AStartWithAClockKeepsTheBoardsStartUpSize) {
  FormFixture f;
  Choose(f, {TimeControl::Both({.main = 60 * kSecond, .byoyomi = 10 * kSecond}), 100, false});
  TForm1 next(ServicesOf(f));
  next.show();
  QApplication::processEvents();
  EXPECT_FALSE(next.clockRow()->isHidden());
  EXPECT_EQ(next.clientArea()->size(), QSize(536, 327));
  EXPECT_EQ(next.view().cellSize(), 27);
}

// Two players on 5 seconds each: red moves in 2, black lets its clock run out. The window says
// so, the kept game has the control and red's clock after the move, and the new game's clocks
// start full again. In byoyomi the last seconds sound the tone.
TEST(ClockRow, AClockRunOutEndsTheGameWithItsMessage) {
  FormFixture f;
  TForm1& form = f.form;
  f.Click(form.ningen);
  Choose(f, {TimeControl::Both(Sudden(5 * kSecond)), 100, false});
  f.time.now += 2 * kSecond;
  f.Press(3, 7);
  f.Press(3, 6);
  EXPECT_EQ(form.clockPanel()->face(0)->text().toStdString(), "紅\u30000:03.0");
  EXPECT_TRUE(Spoken(form.clockPanel()->face(1)).ends_with(" 手番"));
  f.time.now += 4 * kSecond;
  form.session().ClockTick();
  EXPECT_EQ(form.clockPanel()->face(1)->text().toStdString(), "黒\u30000:01.0");
  EXPECT_TRUE(f.messages.shown.empty());
  f.time.now += 1 * kSecond;
  form.session().ClockTick();
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.toStdString(), "時間切れで黒方の負けです");
  const std::vector<KeptGame> kept = ListKeptGames(form.session().GamesFolder());
  ASSERT_EQ(kept.size(), 1u);
  const std::string game = ReadFile(kept[0].path);
  EXPECT_NE(game.find("[TimeControl \"5\"]"), std::string::npos) << game;
  EXPECT_NE(game.find("[%clk 0:00:03]"), std::string::npos) << game;
  EXPECT_NE(game.find("1-0"), std::string::npos) << game;
  EXPECT_FALSE(form.clockRow()->isHidden());
  EXPECT_EQ(Spoken(form.clockPanel()->face(1)), "黒方の時計 5.0秒");

  f.sound.played.clear();
  Choose(f, {TimeControl::Both({.byoyomi = 12 * kSecond}), 100, false});
  for (int second = 1; second <= 12; ++second) {
    f.time.now += kSecond;
    form.session().ClockTick();
  }
  EXPECT_EQ(std::count(f.sound.played.begin(), f.sound.played.end(), QStringLiteral("byoyomi.wav")),
            5);
}

}  // namespace
}  // namespace sorveta::testing
