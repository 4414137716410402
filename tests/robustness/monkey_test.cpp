#include "tests/robustness/monkey.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <map>
#include <string_view>

#include "platform/screen_cursor.h"
#include "rules/position_checks.h"
#include "tests/robustness/invariants.h"
#include "tests/support/moves.h"
#include "tests/support/scale.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

constexpr int kFullWalk = 4000;

MonkeyResult RunChecked(unsigned seed, int realTimePerMille, long events) {
  MonkeyOptions options;
  options.seed = seed;
  options.events = events;
  options.realTimePerMille = realTimePerMille;
  MonkeyResult result = RunMonkey(options);
  EXPECT_TRUE(result.failure.empty()) << "seed " << seed << "\n" << Describe(result);
  EXPECT_EQ(result.events, options.events);
  return result;
}

// Without waits a run depends on its seed alone, so what it reaches is known.
TEST(Monkey, EveryRuleHoldsAfterEveryEvent) {
  std::map<std::string, long> seen;
  int highestPly = 0;
  const long events = Scaled(kFullWalk, "events of each of 10 seeds");
  // Seeds 5 and 9 are among the runs that choose 後手 from a drop-down opened before the
  // computer's turn began, seed 16 redoes by its key: the later commands spread the first seeds'
  // choices too thin to reach them (a new menu item changes every walk, and with it which seeds
  // do); seed 10 opens the game with its first move broken since the record's tree commands.
  // Since the rules' items, seed 15 chooses 記号's fourth. Since the clocks' items, seed 33
  // redoes by its key in 16's place and opens the binary file, seed 11 the illegal and the empty.
  for (unsigned seed : {1u, 11u, 3u, 4u, 5u, 33u, 9u, 10u, 16u, 15u}) {
    const MonkeyResult result = RunChecked(seed, 0, events);
    for (const auto& [kind, count] : result.seen) seen[kind] += count;
    highestPly = std::max(highestPly, result.highestPly);
  }
  // Where the walk goes depends on its seeds alone, the same in every build, so its reach is
  // judged on the full walk; a share checks the rules after each of its events.
  if (events < kFullWalk) return;

  // The runs went where the rules are at risk, not only round the start position.
  auto count = [&](std::string_view prefix) {
    long n = 0;
    for (const auto& [kind, times] : seen)
      if (kind.starts_with(prefix)) n += times;
    return n;
  };
  EXPECT_GT(count("Timer1 tick"), 100);
  EXPECT_GT(count("  inside the box: Timer1"), 0);
  EXPECT_GT(count("  inside the box: Timer2"), 0);
  EXPECT_GT(count("box '現在の局面を破棄します' answered Cancel"), 0);
  EXPECT_GT(count("box '黒方勝ちです'"), 0);
  EXPECT_GT(count("resize below a board"), 0);
  EXPECT_GT(count("choose owari"), 0);
  EXPECT_GT(count("choose gote while the computer moves"), 0);
  EXPECT_GT(count("choose syoki while the computer moves"), 0);
  EXPECT_GT(highestPly, 10) << "the record never scrolled";

  // Every command of the bar and of the drop-downs inside its drop-downs, the keys and the
  // window's other acts were used.
  FormFixture f;
  const auto expectChosen = [&](const auto& self, const QList<QAction*>& items) -> void {
    for (QAction* item : items) {
      if (item->isSeparator()) continue;
      const std::string name = item->objectName().toStdString();
      if (item->menu()) {
        EXPECT_GT(count("open " + name), 0) << "never opened " << name;
        self(self, item->menu()->actions());
        continue;
      }
      EXPECT_GT(count("choose " + name), 0) << "never chose " << name;
    }
  };
  for (QAction* bar : f.form.menuBar()->actions())
    expectChosen(expectChosen, bar->menu() ? bar->menu()->actions() : QList<QAction*>{bar});
  for (const char* act :
       {"key Left", "key Right", "key Up", "key Down", "key Space", "key Return", "key Enter",
        "key Escape", "shortcut F2", "shortcut Ctrl+Z", "shortcut Ctrl+Y", "shortcut Ctrl+O",
        "shortcut Ctrl+S", "  key triggered syoki", "  key triggered matta",
        "  key triggered yarinaosi", "  key triggered hiraku", "  key triggered hozon",
        "record list: choose a line", "record list asks for a point", "close the record list",
        "release", "set-up: click", "set-up: drag", "set-up: setupPlay", "set-up: setupCancel",
        "box 'truncated.pgn: …'", "box 'binary.pgn: …'", "box 'illegal.pgn: …'",
        "box 'empty.pgn: …'", "box 'missing.pgn: …'", "let the computer think",
        "choose syokyu while the computer moves", "choose matta (disabled)"})
    EXPECT_GT(count(act), 0) << "never " << act;
}

// The real timers tick too, whenever the monkey waits.
TEST(Monkey, EveryRuleHoldsWithTheRealTimers) {
  RunChecked(4, 10, Scaled(kFullWalk, "events with the real timers"));
}

// The board and the side to move are what the record gives, replayed up to its cursor: a board
// or a turn changed behind the record's back is seen, in either mode.
TEST(InvariantChecker, SeesABoardOrATurnTheRecordDoesNotGive) {
  struct Case {
    const char* what;
    bool twoPlayers;
    void (*breakIt)(TForm1&);
  } const cases[] = {
      {"a piece moved without a record line", true,
       [](TForm1& w) { std::swap(w.state().board[2][8], w.state().board[2][6]); }},
      {"a piece taken without a record line", false,
       [](TForm1& w) { w.state().board[1][1] = kEmpty; }},
      {"black to move after red's move, twice", true, [](TForm1& w) { w.state().turnSide = 0; }},
      {"the player's turn while the computer has it", false,
       [](TForm1& w) {
         w.Timer2->stop();
         w.state().computerTurn = 0;
       }},
  };
  for (const Case& c : cases) {
    FormFixture f;
    if (c.twoPlayers) f.form.ningen->trigger();
    f.Press(3, 7);
    f.Press(3, 6);
    InvariantChecker checker;
    ASSERT_EQ(checker.Check(f.form), "") << c.what;
    c.breakIt(f.form);
    const std::string broken = checker.Check(f.form);
    EXPECT_TRUE(broken.starts_with("the board holds") || broken.starts_with("the record gives"))
        << c.what << ": '" << broken << "'";
    f.form.Timer1->stop();
    f.form.Timer2->stop();
    SetScreenCursor(ScreenCursor::crDefault);
  }
}

// The checker itself must see a broken window; a checker that passes everything proves nothing.
TEST(InvariantChecker, SeesEachKindOfBrokenState) {
  struct Case {
    const char* what;
    void (*breakIt)(TForm1&);
  } const cases[] = {
      {"unknown code", [](TForm1& w) { w.state().board[5][5] = 9; }},
      {"third chariot",
       [](TForm1& w) {
         w.state().board[5][5] = kRedChariot;
         w.state().board[5][6] = kRedChariot;
       }},
      {"general outside",
       [](TForm1& w) { std::swap(w.state().board[5][10], w.state().board[5][6]); }},
      {"elephant over the river",
       [](TForm1& w) { std::swap(w.state().board[3][10], w.state().board[3][5]); }},
      {"soldier stepped back",
       [](TForm1& w) { std::swap(w.state().board[1][7], w.state().board[1][9]); }},
      {"black selected on red's turn",
       [](TForm1& w) {
         w.state().selFile = 5;
         w.state().selRank = 1;
       }},
      {"half a selection", [](TForm1& w) { w.state().selFile = 5; }},
      {"computer turn without a timer", [](TForm1& w) { w.state().computerTurn = 1; }},
      {"both timers",
       [](TForm1& w) {
         w.Timer1->start();
         w.Timer2->start();
       }},
      {"Timer1 past its second tick",
       [](TForm1& w) {
         // The computer's reply made: its second tick leaves animTick at 2.
         w.session().Press(3, 7);
         w.session().Press(3, 6);
         w.Timer2Timer();
         w.Timer1Timer();
         w.Timer1Timer();
         w.Timer1->start();
       }},
      {"hourglass with no turn", [](TForm1&) { SetScreenCursor(ScreenCursor::crHourGlass); }},
      {"line without its blanks", [](TForm1& w) { w.session().point().recordLines[1] = "001:兵三進一"; }},
      {"gap in the record", [](TForm1& w) { w.session().point().recordLines[2] = "002:卒３進１    "; }},
      {"numbers not rising",
       [](TForm1& w) {
         w.session().point().recordLines[1] = "001:兵三進一    ";
         w.session().point().recordLines[2] = "003:卒３進１    ";
       }},
      {"unknown status", [](TForm1& w) { w.session().point().statusText = "?"; }},
      {"two modes", [](TForm1& w) { w.ningen->setChecked(true); }},
      {"dots left after the selection went",
       [](TForm1& w) {
         w.ikisaki->trigger();
         w.session().Press(2, 10);
         w.state().selFile = 0;
         w.state().selRank = 0;
       }},
      {"no ring on a general in reach",
       [](TForm1& w) {
         w.outeMark->trigger();
         std::swap(w.state().board[1][1], w.state().board[5][7]);  // a black chariot beside it
       }},
  };
  for (const Case& c : cases) {
    FormFixture f;
    InvariantChecker checker;
    ASSERT_EQ(checker.CheckWithPictures(f.form), "") << c.what;
    c.breakIt(f.form);
    EXPECT_NE(checker.Check(f.form), "") << c.what;
    f.form.Timer1->stop();
    f.form.Timer2->stop();
    SetScreenCursor(ScreenCursor::crDefault);
  }
}

TEST(InvariantChecker, ExcusesOnlyASelectedRedPieceTakenByTheComputer) {
  FormFixture f;
  GameState& s = f.form.state();
  InvariantChecker checker;
  checker.withRecord = false;  // the computer's capture is made by hand, not by the record
  f.Press(3, 7);
  ASSERT_EQ(checker.Check(f.form), "");
  s.board[3][4] = kEmpty;  // as if the black soldier had come down and taken it
  s.board[3][7] = kBlackSoldier;
  EXPECT_EQ(checker.Check(f.form), "");
  EXPECT_EQ(checker.Check(f.form), "");
  s.board[1][1] = kEmpty;
  s.board[3][7] = kBlackChariot;
  EXPECT_NE(checker.Check(f.form), "");
  // A checker that never saw the red piece selected takes the black one for a fault.
  InvariantChecker fresh;
  fresh.withRecord = false;
  EXPECT_NE(fresh.Check(f.form), "");
}

TEST(InvariantChecker, SeesAPictureThatDoesNotMatchTheBoard) {
  FormFixture f;
  InvariantChecker checker;
  f.form.view().ShowSelected(3, 7, kRedSoldier);  // highlighted, yet nothing is selected
  EXPECT_NE(checker.CheckWithPictures(f.form), "");
  f.form.view().ShowCell(3, 7, kRedSoldier);
  EXPECT_EQ(checker.CheckWithPictures(f.form), "");
}

// Red makes the first legal move that leaves both generals standing apart.
void PlayOnAsRed(FormFixture& f) {
  for (const Move& m : LegalMoves(f.form.state().board, true)) {
    Grid after = f.form.state().board;
    Play(after, m);
    if (CheckGenerals(after) != kPlayOn) continue;
    f.Press(m.fromFile, m.fromRank);
    f.Press(m.toFile, m.toRank);
    return;
  }
  FAIL() << "red has no move";
}

// 後手 chosen from 対局条件 leaves 先手 enabled there; opened again while the computer moves, the
// drop-down keeps that state, so 先手 sets the count back to 0 in the middle of a game. The
// computer's move then goes to no visible line, and red's next line, numbered 001, overwrites
// line 1 above the older lines: the one break the checker excuses.
TEST(RecordNumbers, StartAgainFrom001AfterTheFirstMoverIsResetWhileTheComputerMoves) {
  FormFixture f;
  TForm1& w = f.form;
  GameState& s = w.state();
  GamePoint& p = w.session().point();
  InvariantChecker checker;
  w.zyoukenClick();
  w.gote->trigger();
  w.gameClick();
  w.syoki->trigger();
  while (s.plyCount < 12) {
    if (w.Timer2->isActive())
      w.Timer2Timer();
    else if (w.Timer1->isActive())
      w.Timer1Timer();
    else
      PlayOnAsRed(f);
    ASSERT_EQ(checker.Check(w), "");
    ASSERT_TRUE(f.messages.shown.empty()) << "the game ended early";
  }
  ASSERT_TRUE(w.Timer2->isActive());
  w.Timer2Timer();
  const auto before = p.recordLines;

  w.zyoukenClick();
  ASSERT_TRUE(w.sen->isEnabled());
  w.sen->trigger();
  EXPECT_EQ(s.plyCount, 0);
  w.Timer1Timer();
  w.Timer1Timer();
  EXPECT_EQ(s.plyCount, 0);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(p.recordLines[i], before[i]) << i;
  EXPECT_EQ(checker.Check(w), "");

  PlayOnAsRed(f);
  EXPECT_EQ(p.recordLines[1].substr(0, 4), "001:");
  EXPECT_EQ(p.recordLines[2], before[2]);
  EXPECT_NE(p.recordLines[2].substr(0, 4), "002:");
  EXPECT_EQ(checker.Check(w), "");
  // A checker that did not see the count set back takes the break for a fault.
  EXPECT_NE(InvariantChecker().Check(w), "");
}

// The game drop-down, opened before the computer's opening move and left open while it is shown,
// still offers 対局・二人用: chosen then, it sets the count back to 0 under the computer's line,
// and red's first line, numbered 001 again, takes its place. monkey_long met it with seed 146
// (real timers, 1 wait per thousand events) at event 4005.
TEST(RecordNumbers, TwoPlayersChosenFromADropDownOpenedBeforeTheComputersOpening) {
  FormFixture f;
  TForm1& w = f.form;
  GameState& s = w.state();
  GamePoint& p = w.session().point();
  InvariantChecker checker;
  w.zyoukenClick();
  w.gote->trigger();
  w.gameClick();
  w.syoki->trigger();
  w.gameClick();
  ASSERT_TRUE(w.ningen->isEnabled());
  w.Timer2Timer();
  w.Timer1Timer();
  w.Timer1Timer();
  ASSERT_EQ(checker.Check(w), "");
  const std::string computersLine = p.recordLines[1];
  ASSERT_EQ(computersLine.substr(0, 4), "001:");

  w.ningen->trigger();
  EXPECT_TRUE(w.ningen->isChecked());
  EXPECT_EQ(s.plyCount, 0);
  EXPECT_EQ(p.recordLines[1], computersLine);
  EXPECT_EQ(checker.Check(w), "");
  EXPECT_NE(InvariantChecker().Check(w), "");

  PlayOnAsRed(f);
  EXPECT_EQ(p.recordLines[1].substr(0, 4), "001:");
  EXPECT_NE(p.recordLines[1], computersLine);
  EXPECT_EQ(s.turnSide, 1);
  EXPECT_EQ(checker.Check(w), "");
}

// The monkey's seed 11 (no waits) met the first-mover case at event 3140, with 先手 chosen just
// after the computer's opening move from a drop-down opened while that move was shown. A replay
// up to that event, so every build runs all of it.
TEST(RecordNumbers, TheMonkeyRunThatFoundIt) { RunChecked(11, 0, 3200); }

}  // namespace
}  // namespace sorveta::testing

