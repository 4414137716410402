#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QtTest/QTest>
#include <cmath>
#include <set>
#include <utility>

#include "session/texts.h"
#include "tests/support/board_text.h"
#include "tests/window/fakes.h"
#include "tests/window/same_image.h"
#include "view/play_aid_mark.h"

namespace sorveta::testing {
namespace {

using Points = std::set<std::pair<int, int>>;

Services ServicesOf(FormFixture& f) {
  return Services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()};
}

// The rules and the colour come after every item 対局条件 had, the draw offer after 投了.
TEST(RulesMenus, FollowTheItemsBeforeThemAndAreRememberedAcrossStarts) {
  FormFixture f;
  TForm1& form = f.form;
  const QList<QAction*> conditions = form.zyouken->actions();
  const qsizetype notation = conditions.indexOf(form.hyouki->menuAction());
  ASSERT_GE(notation, 0);
  ASSERT_EQ(conditions.size(), notation + 5);  // 持ち時間 comes last
  EXPECT_TRUE(conditions[notation + 1]->isSeparator());
  EXPECT_EQ(conditions[notation + 2]->menu(), form.ruru);
  EXPECT_EQ(conditions[notation + 2]->objectName().toStdString(), "ruru");
  EXPECT_EQ(form.ruru->title().toStdString(), "ルール(&U)");
  EXPECT_EQ(conditions[notation + 3], form.kuromotu);
  EXPECT_EQ(form.kuromotu->text().toStdString(), "黒を持つ(&K)");
  const QList<QAction*> rules = form.ruru->actions();
  ASSERT_EQ(rules.size(), 2);
  EXPECT_EQ(rules[0], form.toreba);
  EXPECT_EQ(rules[1], form.kousiki);
  EXPECT_EQ(form.toreba->text().toStdString(), "取れば勝ち（標準設定）");
  EXPECT_EQ(form.kousiki->text().toStdString(), "公式ルール（アジア）");
  for (QAction* item : {form.toreba, form.kousiki, form.kuromotu})
    EXPECT_TRUE(item->isCheckable()) << item->objectName().toStdString();
  const QList<QAction*> game = form.game->actions();
  ASSERT_FALSE(game.empty());
  ASSERT_GE(game.size(), 3);  // 一時停止 comes last
  EXPECT_EQ(game[game.size() - 2], form.hikiwake);
  EXPECT_EQ(game[game.size() - 3], form.touryou);
  EXPECT_EQ(form.hikiwake->text().toStdString(), "引き分けを提案(&P)");
  EXPECT_FALSE(form.hikiwake->isCheckable());

  // The game's own rules and red are the defaults.
  EXPECT_TRUE(form.toreba->isChecked());
  EXPECT_FALSE(form.kousiki->isChecked());
  EXPECT_FALSE(form.kuromotu->isChecked());

  f.Click(form.kousiki);
  f.Click(form.kuromotu);
  EXPECT_FALSE(form.toreba->isChecked());
  EXPECT_TRUE(form.kousiki->isChecked());
  EXPECT_TRUE(form.kuromotu->isChecked());
  EXPECT_EQ(form.session().conditions().rules, RuleSet::kAsian);
  EXPECT_TRUE(form.session().conditions().playerBlack);
  f.Click(form.kousiki);  // marked already: it stays
  EXPECT_TRUE(form.kousiki->isChecked());

  {
    TForm1 next(ServicesOf(f));
    EXPECT_FALSE(next.toreba->isChecked());
    EXPECT_TRUE(next.kousiki->isChecked());
    EXPECT_TRUE(next.kuromotu->isChecked());
    // The first game of the start is played by them.
    EXPECT_EQ(next.session().gameConditions().rules, RuleSet::kAsian);
    EXPECT_TRUE(next.session().gameConditions().playerBlack);
    next.torebaClick();
    next.kuromotuClick();
  }
  TForm1 third(ServicesOf(f));
  EXPECT_TRUE(third.toreba->isChecked());
  EXPECT_FALSE(third.kuromotu->isChecked());
  EXPECT_EQ(third.session().gameConditions().rules, RuleSet::kTakeTheGeneral);
  EXPECT_FALSE(third.session().gameConditions().playerBlack);
}

// 引き分けを提案 is open exactly when the session says a draw may be offered: under the Asian
// rules once a move is made, on a turn by hand; never by the game's own rules.
TEST(RulesMenus, TheDrawOfferIsOpenOnlyWhenTheSessionSaysSo) {
  struct Case {
    bool asian;
    bool twoPlayers;
  } const cases[] = {{false, true}, {true, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "asian " << c.asian << " two players " << c.twoPlayers);
    FormFixture f;
    TForm1& form = f.form;
    if (c.asian) f.Click(form.kousiki);
    if (c.twoPlayers) f.Click(form.ningen);
    const auto shownOpen = [&] {
      emit form.game->aboutToShow();
      return form.hikiwake->isEnabled();
    };
    EXPECT_FALSE(form.hikiwake->isEnabled()) << "before the first move";
    EXPECT_FALSE(shownOpen());
    f.Press(3, 7);
    f.Press(3, 6);
    const bool open = c.asian && c.twoPlayers;  // against the computer it has the turn now
    EXPECT_EQ(form.session().OfferDrawOpen(), open);
    EXPECT_EQ(form.hikiwake->isEnabled(), open);
    EXPECT_EQ(shownOpen(), open);
    if (!c.twoPlayers) {
      form.Timer2Timer();
      form.Timer1Timer();
      form.Timer1Timer();
      EXPECT_TRUE(form.session().OfferDrawOpen()) << "the player's turn again";
      EXPECT_TRUE(form.hikiwake->isEnabled());
    }
  }
}

// Two players: the item asks the other side, and an accepted draw ends the game as every end.
TEST(RulesMenus, ADrawOfferedAndAcceptedEndsTheGame) {
  FormFixture f;
  TForm1& form = f.form;
  f.Click(form.kousiki);
  f.Click(form.ningen);
  f.Press(3, 7);
  f.Press(3, 6);
  f.messages.answers = {IDCANCEL};
  f.Click(form.hikiwake);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.toStdString(), texts::kDrawQuestion);
  EXPECT_EQ(form.state().plyCount, 1) << "declined: the game goes on";
  f.Click(form.hikiwake);
  ASSERT_EQ(f.messages.shown.size(), 3u);
  EXPECT_EQ(f.messages.shown[2].text.toStdString(), "合意により引き分けです");
  EXPECT_EQ(form.state().plyCount, 0) << "a new game";
}

// 黒を持つ against the computer: the board is turned for the player, the computer opens as red
// at 対局再開 when it moves first, and presses land on the points they are made on.
TEST(PlayerBlack, TheComputerOpensAsRedOnATurnedBoardAndPressesLandWherePressed) {
  FormFixture f;
  TForm1& form = f.form;
  GameState& s = form.state();
  f.Click(form.kuromotu);
  EXPECT_TRUE(form.BoardFlipped());
  f.Click(form.gote);
  EXPECT_TRUE(form.BoardFlipped());
  const Grid start = s.board;
  f.Click(form.syoki);
  form.Timer2Timer();
  form.Timer1Timer();
  form.Timer1Timer();
  ASSERT_FALSE(form.session().TimerRunning());
  ASSERT_EQ(s.plyCount, 1);
  // A red piece left one point and stands on another.
  int left = 0, landed = 0;
  for (int file = 1; file <= kFiles; ++file)
    for (int rank = 1; rank <= kRanks; ++rank) {
      if (s.board[file][rank] == start[file][rank]) continue;
      left += IsRed(start[file][rank]) && s.board[file][rank] == kEmpty;
      landed += IsRed(s.board[file][rank]);
    }
  EXPECT_EQ(std::pair(left, landed), std::pair(1, 1));
  EXPECT_TRUE(form.BoardFlipped());

  // Black's soldier of file 3 stands, turned, in screen column 7 and row 7; the point ahead of
  // it, towards red, in row 6.
  const int c = form.view().cellSize();
  const auto click = [&](int column, int row) {
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      form.clientArea()->mapTo(&form, QPoint(column * c + c / 2, row * c + c / 2)));
  };
  click(7, 7);
  EXPECT_EQ(std::pair(s.selFile, s.selRank), std::pair(3, 4));
  click(7, 6);
  EXPECT_EQ(s.board[3][5], kBlackSoldier);
  EXPECT_EQ(s.board[3][4], kEmpty);
  EXPECT_EQ(s.plyCount, 2);

  // 盤面を反転 turns it the other way.
  f.Click(form.hanten);
  EXPECT_FALSE(form.BoardFlipped());
  f.Click(form.hanten);
  EXPECT_TRUE(form.BoardFlipped());
}

TEST(PlayerBlack, OnlyAgainstTheComputer) {
  FormFixture f;
  TForm1& form = f.form;
  f.Click(form.ningen);
  f.Click(form.kuromotu);
  EXPECT_FALSE(form.BoardFlipped()) << "two players: red at the bottom";
  f.Click(form.sente);
  EXPECT_TRUE(form.BoardFlipped());
  f.Click(form.kuromotu);
  EXPECT_FALSE(form.BoardFlipped());
}

// Red's chariot stands between its general and black's chariot.
constexpr char kPinnedChariot[] =
    "...k....."
    "........."
    "....r...."
    "........."
    "........."
    "........."
    "........."
    "....R...."
    "........."
    "....K....";

// Under the Asian rules the dots leave out the moves that would leave the general in check;
// under the game's own rules they stay, marked unsafe.
TEST(RulesDots, LeaveOutAMoveIntoCheckUnderTheAsianRules) {
  const Points alongTheFile{{5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 9}};
  const Points offTheFile{{1, 8}, {2, 8}, {3, 8}, {4, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}};
  for (const bool asian : {false, true}) {
    SCOPED_TRACE(asian ? "Asian rules" : "the game's own rules");
    FormFixture f;
    TForm1& form = f.form;
    if (asian) f.Click(form.kousiki);
    f.Click(form.ikisaki);
    ASSERT_TRUE(form.session().BeginSetup(ParseBoard(kPinnedChariot), false));
    form.session().SetSetupMode(true);
    ASSERT_TRUE(form.session().StartFromSetup());
    ASSERT_EQ(form.session().gameConditions().rules,
              asian ? RuleSet::kAsian : RuleSet::kTakeTheGeneral);
    f.Press(5, 8);
    Points safe, unsafe;
    for (const MoveTarget& t : form.playAidMark()->targets())
      (t.safe ? safe : unsafe).emplace(t.file, t.rank);
    EXPECT_EQ(safe, alongTheFile);
    EXPECT_EQ(unsafe, asian ? Points{} : offTheFile);
  }
}

// How much of a character's ink each pixel inside a piece's outline shows; the face shows none.
// Red's character is red on yellow, black's navy, so the green channel tells red's ink and the
// red channel black's. The outline and what lies outside it (white, or lime when selected) are
// left out.
QImage Ink(const QImage& cell, bool red) {
  const QImage argb = cell.convertToFormat(QImage::Format_ARGB32);
  QImage ink(argb.size(), QImage::Format_Grayscale8);
  const double centre = argb.width() / 2.0;
  const double inside = centre * 0.85;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    uchar* out = ink.scanLine(y);
    for (int x = 0; x < argb.width(); ++x) {
      const bool face = std::hypot(x + 0.5 - centre, y + 0.5 - centre) < inside;
      out[x] = face ? static_cast<uchar>(255 - (red ? qGreen(in[x]) : qRed(in[x]))) : 0;
    }
  }
  return ink;
}

// The two characters' ink agree within what smoothing a turned outline may change, a few levels
// of 255 at an edge.
int FarPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int far = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      far += std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]) > 16;
  return far;
}

::testing::AssertionResult SameInk(const QImage& actual, const QImage& expected) {
  const int far = FarPixels(actual, expected);
  if (far == 0) return ::testing::AssertionSuccess();
  return SameImage(actual, expected) << " (" << far << " pixels differ by more than 16)";
}

QImage CellOnScreen(TForm1& form, int file, int rank) {
  return form.view().cellImage(file, rank)->grab().toImage();
}

// On a turned board black sits at the bottom, and its pieces read upright there as red's do at
// the bottom of the upright board; red's, at the top, face the top as black's do upright. The
// horses of files 2 and 8 stand on the same screen places either way.
TEST(UprightPieces, EachSideReadsUprightFromItsOwnEdgeOfATurnedBoard) {
  FormFixture upright;
  const QImage redHorseAtBottom = Ink(CellOnScreen(upright.form, 2, 10), true);
  const QImage blackHorseAtTop = Ink(CellOnScreen(upright.form, 8, 1), false);
  ASSERT_GT(FarPixels(Ink(CellOnScreen(upright.form, 2, 1), false), redHorseAtBottom), 50)
      << "the comparison sees which way a character faces";

  struct Case {
    const char* how;
    void (*turn)(FormFixture&);
  } const cases[] = {
      {"盤面を反転", [](FormFixture& f) { f.Click(f.form.hanten); }},
      {"黒を持つ", [](FormFixture& f) { f.Click(f.form.kuromotu); }},
      {"two players, black to move, 手番の側を下に",
       [](FormFixture& f) {
         f.Click(f.form.teban);
         f.Click(f.form.ningen);
         f.Press(1, 7);
         f.Press(1, 6);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    FormFixture turned;
    c.turn(turned);
    ASSERT_TRUE(turned.form.BoardFlipped());
    // Black's horse of file 8 is on screen where red's of file 2 is upright, and so on.
    EXPECT_TRUE(SameInk(Ink(CellOnScreen(turned.form, 8, 1), false), redHorseAtBottom));
    EXPECT_TRUE(SameInk(Ink(CellOnScreen(turned.form, 2, 10), true), blackHorseAtTop));
  }
}

// The highlight of a selected piece turns with it, and turning back draws the pieces as before.
TEST(UprightPieces, TheSelectionTurnsWithThePieceAndTurningBackRestoresThem) {
  FormFixture upright;
  upright.Click(upright.form.ningen);
  upright.Press(2, 10);
  const QImage selectedUpright = Ink(CellOnScreen(upright.form, 2, 10), true);
  const QImage blackCannon = CellOnScreen(upright.form, 2, 3);

  FormFixture f;
  f.Click(f.form.ningen);
  f.Click(f.form.teban);
  f.Press(1, 7);
  f.Press(1, 6);
  ASSERT_TRUE(f.form.BoardFlipped());
  f.Press(8, 1);  // black's horse, at the bottom
  EXPECT_TRUE(SameInk(Ink(CellOnScreen(f.form, 8, 1), false), selectedUpright));
  f.Press(8, 1);
  f.Click(f.form.teban);
  ASSERT_FALSE(f.form.BoardFlipped());
  EXPECT_TRUE(SameImage(CellOnScreen(f.form, 2, 3), blackCannon));
}

}  // namespace
}  // namespace sorveta::testing
