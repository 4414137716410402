#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <set>
#include <utility>
#include <vector>

#include "session/texts.h"
#include "tests/support/board_text.h"
#include "tests/window/fakes.h"
#include "view/last_move_mark.h"
#include "view/play_aid_mark.h"

namespace sorveta::testing {
namespace {

using Points = std::set<std::pair<int, int>>;

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

bool Near(QRgb a, const QColor& b) {
  return std::abs(qRed(a) - b.red()) <= 8 && std::abs(qGreen(a) - b.green()) <= 8 &&
         std::abs(qBlue(a) - b.blue()) <= 8;
}

class ViewMenuTest : public ::testing::Test {
 protected:
  // A game from a position, in two-player play or against the computer.
  void StartFrom(const char* board, bool twoPlayers, bool blackToMove = false) {
    ASSERT_TRUE(form.session().BeginSetup(ParseBoard(board), blackToMove));
    form.session().SetSetupMode(twoPlayers);
    ASSERT_TRUE(form.session().StartFromSetup()) << form.session().setup().has_value();
  }
  QImage Client() { return form.clientArea()->grab().toImage(); }
  QRect At(int file, int rank) { return form.view().PointRect(file, rank); }

  FormFixture f;
  TForm1& form = f.form;
  const PlayAidMark& aids = *form.playAidMark();
};

// Red's chariot stands between its general and black's chariot: along the file it stays safe,
// off the file its general can be taken.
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

// Two players: red's chariot turns onto the black general's open file.
constexpr char kChariotChecks[] =
    "....k...."
    "........."
    "........."
    "........."
    "R........"
    "........."
    "........."
    "........."
    "........."
    "...K.....";

TEST_F(ViewMenuTest, SitsBeforeHelpWithFourOptionsOffAndRemembersThem) {
  const QList<QAction*> bar = form.menuBar()->actions();
  ASSERT_GE(bar.size(), 2);
  EXPECT_EQ(bar[bar.size() - 2]->menu(), form.hyouji);
  EXPECT_EQ(bar.back(), form.help);
  EXPECT_EQ(form.hyouji->objectName(), QStringLiteral("hyouji"));
  EXPECT_EQ(form.hyouji->title().toStdString(), "表示(&D)");
  struct Item {
    const char* name;
    const char* caption;
  } const items[] = {{"ikisaki", "行き先を表示(&D)"},
                     {"outeMark", "王手を表示(&C)"},
                     {"saigo", "最後の手を表示(&M)"},
                     {"-", ""},
                     {"mojiSize", "文字を盤に合わせる(&T)"}};
  const QList<QAction*> actions = form.hyouji->actions();
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(items)));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(items[i].name);
    if (std::string_view(items[i].name) == "-") {
      EXPECT_TRUE(actions[i]->isSeparator());
      continue;
    }
    EXPECT_EQ(actions[i]->objectName().toStdString(), items[i].name);
    EXPECT_EQ(actions[i]->text().toStdString(), items[i].caption);
    EXPECT_TRUE(actions[i]->isCheckable());
    EXPECT_FALSE(actions[i]->isChecked());  // the plain board is the default
  }
  for (QAction* item : form.kifu->actions()) EXPECT_NE(item, form.saigo);

  for (QAction* item : {form.ikisaki, form.outeMark, form.mojiSize}) {
    f.Click(item);
    EXPECT_TRUE(item->isChecked());
  }
  EXPECT_TRUE(form.view().textScaled());
  {
    TForm1 next(Services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()});
    EXPECT_TRUE(next.ikisaki->isChecked());
    EXPECT_TRUE(next.outeMark->isChecked());
    EXPECT_TRUE(next.mojiSize->isChecked());
    EXPECT_TRUE(next.view().textScaled());
    EXPECT_FALSE(next.saigo->isChecked());
  }
  // The last-move mark keeps the key it had in the record's menu, so an earlier choice stays.
  {
    QSettings settings(f.dataFolder.filePath(QStringLiteral("settings.ini")),
                       QSettings::IniFormat);
    settings.setValue(QStringLiteral("view/lastMoveMark"), true);
    settings.setValue(QStringLiteral("view/destinations"), false);
  }
  TForm1 next(Services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()});
  EXPECT_TRUE(next.saigo->isChecked());
  EXPECT_FALSE(next.lastMoveMark()->isHidden());
  EXPECT_FALSE(next.ikisaki->isChecked());
}

TEST_F(ViewMenuTest, DotsShowTheSelectedPiecesTargetsAndGoWithTheSelection) {
  StartFrom(kPinnedChariot, true);
  const QImage unselected = Client();
  f.Press(5, 8);  // the option off: a selection shows no dots
  EXPECT_FALSE(aids.isVisible());
  const QImage plain = Client();
  f.Click(form.ikisaki);  // on: the selection's dots appear at once
  ASSERT_TRUE(aids.isVisible());
  const QImage dotted = Client();

  const Points safe{{5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 9}};
  const Points unsafe{{1, 8}, {2, 8}, {3, 8}, {4, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}};
  for (int fl = 1; fl <= kFiles; ++fl)
    for (int r = 1; r <= kRanks; ++r) {
      SCOPED_TRACE(std::to_string(fl) + "," + std::to_string(r));
      const QRect at = At(fl, r);
      const QPoint centre = at.center();
      if (safe.count({fl, r})) {
        EXPECT_TRUE(Near(dotted.pixel(centre), PlayAidMark::SafeColor()));
      } else if (unsafe.count({fl, r})) {
        // A hollow ring: the middle shows the point as it was, the ring around it is red.
        EXPECT_EQ(dotted.pixel(centre), plain.pixel(centre));
        bool red = false;
        for (int x = centre.x(); x < at.right(); ++x)
          red = red || Near(dotted.pixel(x, centre.y()), PlayAidMark::UnsafeColor());
        EXPECT_TRUE(red);
      } else {
        EXPECT_EQ(dotted.copy(at), plain.copy(at));
      }
    }

  // Deselecting takes the dots away, and so does a move.
  f.Press(5, 8);
  EXPECT_FALSE(aids.isVisible());
  EXPECT_EQ(Argb(Client()), Argb(unselected));
  f.Press(5, 8);
  f.Press(5, 6);
  EXPECT_EQ(form.state().turnSide, 1);
  EXPECT_FALSE(aids.isVisible());

  // Black's pieces are shown too, and the dots follow the turned board.
  f.Click(form.hanten);
  ASSERT_TRUE(form.BoardFlipped());
  f.Press(4, 1);  // black's general: two steps in its palace
  ASSERT_EQ(form.state().selFile, 4);
  const QImage turned = Client();
  for (auto [fl, r] : {std::pair{4, 2}, {5, 1}}) {
    EXPECT_TRUE(Near(turned.pixel(At(fl, r).center()), PlayAidMark::SafeColor())) << fl << r;
    EXPECT_GT(At(fl, r).y(), At(fl, 10).y());  // black's side stands at the bottom now
  }
  EXPECT_EQ(aids.targets().size(), 2u);

  // A new game and a step in the record take them away.
  form.session().GoTo(0);
  EXPECT_FALSE(aids.isVisible());
  f.Press(5, 8);
  ASSERT_TRUE(aids.isVisible());
  f.Click(form.syoki);
  EXPECT_FALSE(aids.isVisible());
}

TEST_F(ViewMenuTest, TheRingMarksAGeneralThatCanBeTaken) {
  f.Click(form.outeMark);
  StartFrom(kChariotChecks, true);
  EXPECT_FALSE(aids.isVisible());
  const QImage plain = Client();
  f.Press(1, 5);
  f.Press(5, 5);
  ASSERT_EQ(form.state().board[5][5], kRedChariot);
  ASSERT_TRUE(aids.isVisible());
  EXPECT_EQ(aids.generalsInReach(), std::vector<QPoint>{QPoint(5, 1)});
  const QImage ringed = Client();
  const QRect general = At(5, 1);
  EXPECT_EQ(ringed.pixel(general.center()), plain.pixel(general.center()));
  bool orange = false;
  for (int x = general.left(); x <= general.right(); ++x)
    orange = orange || Near(ringed.pixel(x, general.center().y()), PlayAidMark::CheckColor());
  EXPECT_TRUE(orange);
  EXPECT_EQ(ringed.copy(At(4, 10)), plain.copy(At(4, 10)));

  // The general steps aside; a take-back brings the ring back, the option off takes it away.
  f.Press(5, 1);
  f.Press(6, 1);
  EXPECT_FALSE(aids.isVisible());
  ASSERT_TRUE(form.session().Undo());
  EXPECT_EQ(aids.generalsInReach(), std::vector<QPoint>{QPoint(5, 1)});
  f.Click(form.outeMark);
  EXPECT_FALSE(aids.isVisible());
  f.Click(form.outeMark);
  EXPECT_TRUE(aids.isVisible());

  // Against the computer, a game set up with red's general in reach shows it at once.
  StartFrom(
      "....k...."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "...r....."
      "...K.....",
      false);
  EXPECT_EQ(aids.generalsInReach(), std::vector<QPoint>{QPoint(4, 10)});
  f.Click(form.syoki);
  EXPECT_FALSE(aids.isVisible());
}

// Every point picture, the clipboard and the canvas after each step of a game.
struct Pictures {
  std::vector<QImage> all;
  bool operator==(const Pictures&) const = default;
};

Pictures Take(TForm1& form) {
  Pictures p;
  for (int fl = 1; fl <= kFiles; ++fl)
    for (int r = 1; r <= kRanks; ++r) p.all.push_back(Argb(form.view().cellImage(fl, r)->picture()));
  p.all.push_back(Argb(QGuiApplication::clipboard()->image()));
  p.all.push_back(Argb(form.view().canvas()));
  return p;
}

std::vector<Pictures> PlayWithOptions(bool on) {
  FormFixture f;
  TForm1& form = f.form;
  if (on)
    for (QAction* item : {form.ikisaki, form.outeMark, form.saigo, form.mojiSize}) f.Click(item);
  std::vector<Pictures> shots{Take(form)};
  EXPECT_TRUE(form.session().BeginSetup(ParseBoard(kChariotChecks), false));
  form.session().SetSetupMode(true);
  EXPECT_TRUE(form.session().StartFromSetup());
  shots.push_back(Take(form));
  // Selections, a move into check, black's general choosing between safe and unsafe points, a
  // take-back and a redo.
  for (auto [file, rank] : {std::pair{1, 5}, {1, 5}, {1, 5}, {5, 5}, {5, 1}, {6, 1}}) {
    f.Press(file, rank);
    shots.push_back(Take(form));
    if (on && file == 5 && rank == 1) {
      EXPECT_EQ(form.playAidMark()->generalsInReach(), std::vector<QPoint>{QPoint(5, 1)});
      EXPECT_EQ(form.playAidMark()->targets().size(), 3u);
    }
  }
  EXPECT_EQ(form.state().board[6][1], kBlackGeneral);
  form.session().Undo();
  shots.push_back(Take(form));
  form.session().Redo();
  shots.push_back(Take(form));
  return shots;
}

TEST(ViewOptions, LeaveThePicturesTheClipboardAndTheCanvasAsTheyAre) {
  const std::vector<Pictures> off = PlayWithOptions(false);
  const std::vector<Pictures> on = PlayWithOptions(true);
  ASSERT_EQ(on.size(), off.size());
  for (std::size_t i = 0; i < on.size(); ++i) EXPECT_TRUE(on[i] == off[i]) << "step " << i;
}

// The ink of the canvas within a rectangle: its bounding box.
QRect Ink(const QImage& canvas, const QRect& within) {
  QRect ink;
  const QRect area = within & canvas.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (canvas.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST_F(ViewMenuTest, ScaledTextIsTheUsualTextAtTheStartSizeAndGrowsWithThePoints) {
  ASSERT_EQ(form.view().cellSize(), 27);
  const QImage plain = form.view().canvas().copy();
  f.Click(form.mojiSize);
  EXPECT_EQ(form.view().fontPointSize(), 12);
  EXPECT_EQ(form.view().canvas(), plain);

  f.SetClientSize(1072, 654);
  const int c = form.view().cellSize();
  ASSERT_EQ(c, 54);
  EXPECT_EQ(form.view().fontPointSize(), 24);
  const QImage scaled = form.view().canvas().copy();
  f.Click(form.mojiSize);
  EXPECT_EQ(form.view().fontPointSize(), 12);
  const QImage fixed = form.view().canvas().copy();

  const QRect status(11 * c, 0, scaled.width() - 11 * c, c + c / 2);
  const QRect bigStatus = Ink(scaled, status);
  const QRect smallStatus = Ink(fixed, status);
  ASSERT_FALSE(smallStatus.isEmpty());
  EXPECT_GE(bigStatus.height(), smallStatus.height() * 3 / 2);
  EXPECT_GE(bigStatus.width(), smallStatus.width() * 3 / 2);
  // The labels over and under the board, in proportion too, and all of it inside the client
  // area: nothing touches its edges.
  const QRect bottomLabels(0, 11 * c, 11 * c, scaled.height() - 11 * c);
  EXPECT_GE(Ink(scaled, bottomLabels).height(), Ink(fixed, bottomLabels).height() * 3 / 2);
  const QRect all = Ink(scaled, scaled.rect());
  EXPECT_GT(all.top(), 0);
  EXPECT_LT(all.bottom(), scaled.height() - 1);
  EXPECT_LT(all.right(), scaled.width() - 1);
  EXPECT_EQ(scaled.size(), form.clientArea()->size() * scaled.devicePixelRatio());
}

}  // namespace
}  // namespace sorveta::testing
