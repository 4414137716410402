/*
 * Drives the window's open command on files that need a second question, which game or which
 * encoding, and checks what the record holds afterwards. Each test writes a file into the
 * fixture's data folder, queues an answer with WhenDialogOpens, names the file in f.files and
 * calls hirakuClick. That order is needed: the dialog is modal and runs inside hirakuClick, so its
 * answer must be waiting before the call. Results the dialog shows are checked in the queued
 * function, the rest once the call returns.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "app/tform1.h"
#include "record/pgn.h"
#include "tests/record/table.h"
#include "tests/support/scale.h"
#include "tests/window/fakes.h"

namespace sorveta {
namespace {

using testing::FormFixture;

// Acts on the modal dialog named `name` once it is up, from the event loop it runs.
void WhenDialogOpens(const char* name, std::function<void(QDialog&)> act) {
  // On the heap because this function returns before the dialog opens. If no dialog of that name
  // comes up, act does not run, which is why the first test also records that it saw the chooser.
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, name, act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != QLatin1String(name)) return;
    // Stopped before act runs, so an event loop started by act cannot fire it again. It is still
    // inside its own signal here, hence deleteLater and not delete.
    poll->stop();
    poll->deleteLater();
    act(*dialog);
  });
  poll->start();
}

QString Cell(const QAbstractItemModel& model, int row, int column) {
  return model.data(model.index(row, column)).toString();
}

class CollectionWindowTest : public ::testing::Test {
 protected:
  // Opened without text mode, so bytes in any encoding and line ends reach the disk unchanged. The
  // file closes on return, before the window reads it.
  QString Write(const char* name, const QByteArray& bytes) {
    const QString path = f.dataFolder.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  FormFixture f;
};

// Game 1 has three half moves and game 3 has two. Game 2 fails at its third: the cannon on e2 has
// two soldiers, on e3 and e6, between it and the general on e9, and a cannon captures over exactly
// one piece.
const char kThreeGames[] =
    "[Event \"春季大会\"]\n[White \"林\"]\n[Black \"呉\"]\n[Result \"1-0\"]\n\n"
    "1. h2e2 h9g7 2. h0g2 1-0\n\n"
    "[Event \"Broken\"]\n\n1. h2e2 h9g7 2. e2e9 *\n\n"
    "[Event \"Open\"]\n[White \"Lin\"]\n[Black \"Wu\"]\n\n1. b2e2 b9c7 *\n";

TEST_F(CollectionWindowTest, TheChooserListsFiltersAndOpensTheGameChosen) {
  const QString path = Write("three.pgn", kThreeGames);
  bool sawChooser = false;
  WhenDialogOpens("gameChooser", [&](QDialog& dialog) {
    sawChooser = true;
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("games"));
    auto* filter = dialog.findChild<QLineEdit*>(QStringLiteral("gameFilter"));
    ASSERT_TRUE(table && filter);
    const QAbstractItemModel& rows = *table->model();
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(Cell(rows, 0, 1), QStringLiteral("林"));
    EXPECT_EQ(Cell(rows, 0, 3), QStringLiteral("春季大会"));
    EXPECT_EQ(Cell(rows, 0, 5), QStringLiteral("紅方勝ち"));
    EXPECT_EQ(Cell(rows, 0, 6), QStringLiteral("3"));
    // The broken game says why and cannot be chosen.
    EXPECT_TRUE(Cell(rows, 1, 7).startsWith(QStringLiteral("読めません")));
    EXPECT_TRUE(Cell(rows, 1, 7).contains(QStringLiteral("3手目")));
    EXPECT_FALSE(rows.index(1, 0).flags() & Qt::ItemIsSelectable);
    // The filter narrows the list to the game of Wu, which is then chosen.
    filter->setText(QStringLiteral("wu"));
    ASSERT_EQ(rows.rowCount(), 1);
    // The first column keeps the game's number in the file: the only row left is row 0 but still
    // reads 3.
    EXPECT_EQ(Cell(rows, 0, 0), QStringLiteral("3"));
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("gameCount"))
                    ->text()
                    .contains(QStringLiteral("3 局中 1 局")));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // No row was selected by the test, so the filter itself must leave its one remaining game
    // chosen.
    ASSERT_TRUE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    buttons->button(QDialogButtonBox::Ok)->click();
  });
  f.files.names = {path};
  f.form.hirakuClick();
  ASSERT_TRUE(sawChooser);
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_EQ(f.form.record().Size(), 2);
  // b2e2 in the window's coordinates: b is file 2, e is file 5, and rank 2 counted from red's side
  // is 10 - 2 = 8 from the top.
  EXPECT_EQ(f.form.record().Moves()[0].move, (Move{2, 8, 5, 8}));
}

TEST_F(CollectionWindowTest, CancellingTheChooserKeepsTheGame) {
  const QString path = Write("three.pgn", kThreeGames);
  f.Click(f.form.ningen);  // two players: the moves stay the player's
  f.Press(3, 7);
  f.Press(3, 6);
  const int before = f.form.record().Size();
  // Without a move on the board, the comparison after the cancel would also pass for an emptied
  // record.
  ASSERT_GT(before, 0);
  WhenDialogOpens("gameChooser", [](QDialog& dialog) { dialog.reject(); });
  f.files.names = {path};
  f.form.hirakuClick();
  EXPECT_EQ(f.form.record().Size(), before);
  EXPECT_TRUE(f.messages.shown.empty());
}

TEST_F(CollectionWindowTest, AFileTwoEncodingsReadAsksWhichAndOpensInIt) {
  // 阿阿 in GBK, 陝陝 in Big5.
  const QString path = Write("names.pgn", "[White \"\xB0\xA2\xB0\xA2\"]\n\n1. h2e2 h9g7 1-0\n");
  // B0 cannot begin a UTF-8 character, so that encoding is out, while the pair B0 A2 is a valid
  // character in both of the others.
  QStringList offered;
  WhenDialogOpens("encodingChooser", [&](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("encodings"));
    ASSERT_TRUE(list);
    for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    list->setCurrentRow(1);
    dialog.accept();
  });
  f.Click(f.form.ningen);
  f.files.names = {path};
  f.form.hirakuClick();
  ASSERT_EQ(offered.size(), 2);
  // Each choice shows the line as it reads in that encoding.
  EXPECT_TRUE(offered[0].startsWith(QStringLiteral("GB18030"))) << offered[0].toStdString();
  EXPECT_TRUE(offered[0].contains(QStringLiteral("阿阿")));
  EXPECT_TRUE(offered[1].startsWith(QStringLiteral("Big5")));
  EXPECT_TRUE(offered[1].contains(QStringLiteral("陝陝")));
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_EQ(f.form.record().Size(), 2);

  // Cancelling the question leaves the game as it is.
  f.Press(3, 7);
  f.Press(3, 6);
  const int before = f.form.record().Size();
  WhenDialogOpens("encodingChooser", [](QDialog& dialog) { dialog.reject(); });
  f.files.names = {path};
  f.form.hirakuClick();
  EXPECT_EQ(f.form.record().Size(), before);
}

TEST_F(CollectionWindowTest, ALargeCollectionOpensAtTheGameFound) {
  // The product comes before the division, as 2718 / 3000 alone is 0 in integers. 3000 games give
  // 2718 and 100 give 90.
  const int games = testing::Scaled(3000, "games in the collection", 100);
  // Near the end, and with no other game's name starting with its own.
  const int found = games * 2718 / 3000;
  std::string text;
  std::vector<int> sizes;
  for (int i = 0; i < games; ++i) {
    testing::Table table({GameMode::kTwoPlayers, Handicap::kNone, false},
                         static_cast<unsigned>(i + 7));
    table.Play(20 + i % 40);
    PgnTags tags;
    tags.red = "Player " + std::to_string(i);
    text += WritePgn(table.record(), tags) + "\n";
    // Taken from the record and not from the number asked of Play, which for game 2718 is 20 + 38
    // = 58. The index is the game's place in the file.
    sizes.push_back(table.record().Size());
  }
  const QString path = Write("large.pgn", QByteArray::fromStdString(text));
  WhenDialogOpens("gameChooser", [&](QDialog& dialog) {
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("games"));
    ASSERT_EQ(table->model()->rowCount(), games);
    dialog.findChild<QLineEdit*>(QStringLiteral("gameFilter"))
        ->setText(QStringLiteral("Player %1").arg(found));
    ASSERT_EQ(table->model()->rowCount(), 1);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  f.Click(f.form.ningen);
  f.files.names = {path};
  f.form.hirakuClick();
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_EQ(f.form.record().Size(), sizes[found]);
}

}  // namespace
}  // namespace sorveta
