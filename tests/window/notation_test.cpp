#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <string>
#include <vector>

#include "app/record_list.h"
#include "session/texts.h"
#include "tests/support/board_text.h"
#include "tests/window/fakes.h"
#include "tests/window/same_image.h"

namespace sorveta::testing {
namespace {

// The ten rows as the view draws them.
std::vector<std::string> Rows(TForm1& form) {
  std::vector<std::string> rows;
  for (int i = 1; i <= 10; ++i) rows.push_back(form.view().recordRow(i));
  return rows;
}

std::vector<std::string> ListLines(const TForm1& form) {
  std::vector<std::string> lines;
  const RecordView* list = form.recordList()->list();
  for (int i = 0; i < list->count(); ++i) lines.push_back(list->text(i).toStdString());
  return lines;
}

// The label drawn over (top) or under a screen column, at the start-up cell size of 27.
QImage Label(const QImage& canvas, int column, bool top) {
  const qreal ratio = canvas.devicePixelRatio();
  const QRectF logical(column * 27, top ? 0 : 298, 27, 26);
  return canvas.copy(
      QRect((logical.topLeft() * ratio).toPoint(), (logical.size() * ratio).toSize()));
}

// Two players: each side's moves by their presses.
void Play(FormFixture& f, std::initializer_list<Move> moves) {
  for (const Move& m : moves) {
    f.Press(m.fromFile, m.fromRank);
    f.Press(m.toFile, m.toRank);
  }
}

class NotationTest : public ::testing::Test {
 protected:
  NotationTest() { f.Click(form.ningen); }

  FormFixture f;
  TForm1& form = f.form;
};

TEST_F(NotationTest, FollowsTheBoardsTurnWithTheScreensFilesChosenAndAlwaysOpen) {
  const QList<QAction*> items = form.zyouken->actions();
  const qsizetype teban = items.indexOf(form.teban);
  ASSERT_GE(teban, 0);
  ASSERT_GE(items.size(), teban + 3);
  EXPECT_TRUE(items[teban + 1]->isSeparator());
  EXPECT_EQ(items[teban + 2]->menu(), form.hyouki);
  EXPECT_EQ(items[teban + 2]->objectName().toStdString(), "hyouki");
  EXPECT_EQ(form.hyouki->title().toStdString(), "表記(&N)");

  const QList<QAction*> choices = form.hyouki->actions();
  ASSERT_EQ(choices.size(), 2);
  EXPECT_EQ(choices[0], form.gamen);
  EXPECT_EQ(choices[1], form.kisyo);
  EXPECT_EQ(form.gamen->text().toStdString(), "画面の左から（標準設定）");
  EXPECT_EQ(form.kisyo->text().toStdString(), "棋書と同じ");
  for (QAction* item : choices) EXPECT_TRUE(item->isCheckable());
  EXPECT_TRUE(form.gamen->isChecked());
  EXPECT_FALSE(form.kisyo->isChecked());

  // Each item marks itself and unmarks the other; choosing the marked one changes nothing.
  f.Click(form.kisyo);
  EXPECT_TRUE(form.kisyo->isChecked());
  EXPECT_FALSE(form.gamen->isChecked());
  f.Click(form.kisyo);
  EXPECT_TRUE(form.kisyo->isChecked());
  f.Click(form.gamen);
  EXPECT_TRUE(form.gamen->isChecked());
  EXPECT_FALSE(form.kisyo->isChecked());

  // Open in the middle of a game, while the mode and the first mover are not.
  Play(f, {{3, 7, 3, 6}});
  form.zyoukenClick();
  EXPECT_FALSE(form.hirate->isEnabled());
  EXPECT_TRUE(form.gamen->isEnabled());
  EXPECT_TRUE(form.kisyo->isEnabled());
}

// Switched on and off again, the window draws and writes exactly what a fresh one does.
TEST_F(NotationTest, OffAgainTheWindowIsAsOneNeverSwitched) {
  FormFixture fresh;
  fresh.Click(fresh.form.ningen);
  f.Click(form.kisyo);
  f.Click(form.gamen);
  const std::initializer_list<Move> moves = {
      {8, 8, 5, 8}, {2, 1, 3, 3}, {2, 10, 3, 8}, {8, 1, 7, 3}};
  Play(f, moves);
  Play(fresh, moves);
  EXPECT_EQ(Rows(form)[0], "001:炮八平五    ");
  EXPECT_EQ(Rows(form), Rows(fresh.form));
  EXPECT_EQ(form.record().Lines(), fresh.form.record().Lines());
  EXPECT_TRUE(SameImage(form.view().canvas(), fresh.form.view().canvas()));
}

// Red's labels under the board run 九 to 一 from the left, as red's files count from red's right;
// black's over it stay as they are.
TEST_F(NotationTest, RedsLabelsRunFromRedsRight) {
  const QImage plain = form.view().canvas().copy();
  f.Click(form.kisyo);
  EXPECT_TRUE(form.view().bookFiles());
  const QImage book = form.view().canvas().copy();
  for (int column = 1; column <= kFiles; ++column) {
    SCOPED_TRACE(column);
    EXPECT_TRUE(SameImage(Label(book, column, false), Label(plain, kFiles + 1 - column, false)));
    EXPECT_TRUE(SameImage(Label(book, column, true), Label(plain, column, true)));
  }
  EXPECT_FALSE(SameImage(Label(book, 1, false), Label(plain, 1, false)));
  EXPECT_STREQ(form.view().FileLabel(1, true), "九");
  EXPECT_STREQ(form.view().FileLabel(9, true), "一");
  EXPECT_STREQ(form.view().FileLabel(1, false), "１");
}

// The cannon on red's second file from its right, screen file 8, goes to the middle: a book's
// 炮二平五, in the rows and the list; switching writes both again, and take-back and redo keep
// the choice.
TEST_F(NotationTest, TheRowsAndTheListAreWrittenAsBooksWriteThem) {
  f.Click(form.kisyo);
  Play(f, {{8, 8, 5, 8}, {8, 1, 7, 3}, {2, 10, 3, 8}});
  EXPECT_EQ(Rows(form)[0], "001:炮二平五    ");
  EXPECT_EQ(Rows(form)[1], "002:馬８進７    ");
  EXPECT_EQ(Rows(form)[2], "003:馬八進七    ");
  form.itiranClick();
  const std::vector<std::string> book = {"001:炮二平五", "002:馬８進７", "003:馬八進七"};
  EXPECT_EQ(ListLines(form), book);

  f.Click(form.gamen);
  EXPECT_EQ(Rows(form)[0], "001:炮八平五    ");
  EXPECT_EQ(Rows(form)[2], "003:馬二進三    ");
  EXPECT_EQ(ListLines(form),
            (std::vector<std::string>{"001:炮八平五", "002:馬８進７", "003:馬二進三"}));

  form.mattaClick();
  f.Click(form.kisyo);
  EXPECT_EQ(Rows(form)[2], std::string(21, ' '));
  EXPECT_EQ(ListLines(form), book);
  form.yarinaosiClick();
  EXPECT_EQ(Rows(form)[2], "003:馬八進七    ");
  form.recordList()->close();
}

// Two red chariots on one file are told apart as the front and the rear one.
TEST_F(NotationTest, ChariotsInTandemAreTheFrontAndTheRearOne) {
  ASSERT_TRUE(form.session().BeginSetup(ParseBoard("...k....."
                                                   "........."
                                                   "........."
                                                   "........."
                                                   "........."
                                                   "........."
                                                   "R........"
                                                   "........."
                                                   "R........"
                                                   "....K...."),
                                        false));
  form.session().SetSetupMode(true);
  ASSERT_TRUE(form.session().StartFromSetup());
  f.Click(form.kisyo);
  Play(f, {{1, 7, 1, 6}, {4, 1, 4, 2}, {1, 9, 1, 8}});
  EXPECT_EQ(Rows(form)[0], "001:前車進一    ");
  EXPECT_EQ(Rows(form)[1], "002:将４進１    ");
  EXPECT_EQ(Rows(form)[2], "003:後車進一    ");
  f.Click(form.gamen);
  EXPECT_EQ(Rows(form)[0], "001:車一進一    ");
  EXPECT_EQ(Rows(form)[2], "003:車一進一    ");
}

// The save dialog's second type writes the moves in Chinese as books count files, which the
// game reads back; the first, and all files, write ICCS as always.
TEST_F(NotationTest, TheSaveDialogsChineseTypeWritesTheMovesInChinese) {
  Play(f, {{8, 8, 5, 8}, {8, 1, 7, 3}});
  const Grid board = form.state().board;
  for (int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    const QString path = f.dataFolder.filePath(QStringLiteral("type%1.pgn").arg(type));
    f.files.saveType = type;
    f.files.names = {path};
    form.hozon->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    const bool chinese = type == 1;
    EXPECT_EQ(text.find("H2-E2") != std::string::npos, !chinese);
    EXPECT_EQ(text.find("炮二平五") != std::string::npos, chinese);

    FormFixture reader;
    reader.files.names = {path};
    reader.form.hiraku->trigger();
    EXPECT_TRUE(reader.messages.shown.empty());
    EXPECT_EQ(reader.form.record().Size(), 2);
    EXPECT_EQ(FormatBoard(reader.form.state().board), FormatBoard(board));
  }
}

TEST_F(NotationTest, TheChoiceIsRememberedAcrossARestart) {
  f.Click(form.kisyo);
  {
    TForm1 next(Services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()});
    EXPECT_TRUE(next.kisyo->isChecked());
    EXPECT_FALSE(next.gamen->isChecked());
    EXPECT_TRUE(next.view().bookFiles());
    next.session().ChooseTwoPlayers();
    next.session().Press(8, 8);
    next.session().Press(5, 8);
    EXPECT_EQ(next.record().Lines(), std::vector<std::string>{"001:炮二平五"});
    next.session().Stop();
  }
  f.Click(form.gamen);
  TForm1 next(Services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()});
  EXPECT_TRUE(next.gamen->isChecked());
  EXPECT_FALSE(next.view().bookFiles());
}

}  // namespace
}  // namespace sorveta::testing
