// The window on a disk that fails: what the player is told, and what stays whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <cerrno>

#include "tests/support/failing_disk.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DiskFaultWindowTest : public ::testing::Test {
 protected:
  // This body runs before the members go, so the disk works again when the form and its data
  // folder are torn down.
  ~DiskFaultWindowTest() override { HealDisk(); }
  void Move(FormFixture& fixture, int fromFile, int fromRank, int toFile, int toRank) {
    fixture.Press(fromFile, fromRank);
    fixture.Press(toFile, toRank);
  }
  QLabel* Problem(TForm1& form) { return form.findChild<QLabel*>(QStringLiteral("saveProblem")); }
  std::string Folder() const { return f.dataFolder.path().toStdString(); }

  FormFixture f;
  TForm1& form = f.form;
};

TEST_F(DiskFaultWindowTest, AFullDiskIsToldInTheTitleAndTheRowUntilSavingWorksAgain) {
  f.Click(form.ningen);
  Move(f, 3, 7, 3, 6);
  ASSERT_NE(Problem(form), nullptr);
  EXPECT_FALSE(form.statusBar()->isVisible());
  // Measured while the row is hidden: the window must grow when the row shows and return to
  // exactly this height once a save works.
  const int height = form.height();

  FailDisk(Folder(), ENOSPC);
  Move(f, 1, 4, 1, 5);
  // Both moves fail to be saved but stay in the game, which is why the file holds four half-moves
  // after the next save that works.
  Move(f, 7, 7, 7, 6);
  // The platform adds the program's name.
  EXPECT_EQ(form.windowTitle().toStdString(), "対局を保存できません（ディスクがいっぱいです）");
  EXPECT_TRUE(form.statusBar()->isVisible());
  EXPECT_TRUE(Problem(form)->isVisible());
  EXPECT_TRUE(Problem(form)->text().contains(f.dataFolder.path())) << Problem(form)->text().toStdString();
  EXPECT_GT(form.height(), height);  // the board keeps its size
  EXPECT_TRUE(f.messages.shown.empty());  // no box interrupts the game

  HealDisk();
  Move(f, 9, 4, 9, 5);
  EXPECT_EQ(form.windowTitle().toStdString(), "Sorveta Ver2");
  EXPECT_FALSE(form.statusBar()->isVisible());
  EXPECT_EQ(form.height(), height);
  EXPECT_EQ(ReadGameFile(form.AutosavePath()).record->Size(), 4);
}

TEST_F(DiskFaultWindowTest, ASaveThatFailsSaysSoAndLeavesTheOldFile) {
  f.Click(form.ningen);
  Move(f, 3, 7, 3, 6);
  const QString path = f.dataFolder.filePath(QStringLiteral("game.pgn"));
  f.files.names = {path};
  form.hozon->trigger();
  const QByteArray good = Bytes(path);
  // Makes sure the first save wrote something; were good empty, the last comparison would also
  // pass for a missing file.
  ASSERT_NE(good.indexOf("{001:"), -1);

  Move(f, 1, 4, 1, 5);
  FailDisk(Folder(), ENOSPC);
  f.files.names = {path};
  form.hozon->trigger();
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.toStdString(),
            "game.pgn: 保存できませんでした（ディスクがいっぱいです）");
  EXPECT_EQ(Bytes(path), good);
}

TEST_F(DiskFaultWindowTest, AReadOnlyFolderAtStartStillResumesTheLastGame) {
  f.Click(form.ningen);
  Move(f, 3, 7, 3, 6);
  Move(f, 1, 4, 1, 5);
  const QByteArray lastGame = Bytes(form.AutosavePath());

  FailDisk(Folder(), EROFS);
  // A second window on the same data folder, built after the failure is set so that its start
  // meets the read-only disk.
  FormFixture again(f.dataFolder.path());
  TForm1& next = again.form;
  EXPECT_EQ(next.windowTitle().toStdString(), "対局を保存できません（読み取り専用のディスクです）");
  EXPECT_TRUE(Problem(next)->isVisible());
  // Showing a QMenu emits aboutToShow, the usual point to refresh its items, so the menu is opened
  // once before the item's state is looked at.
  next.kifu->popup({0, 0});
  next.kifu->hide();
  ASSERT_TRUE(next.zenkai->isEnabled());
  next.zenkai->trigger();
  EXPECT_EQ(next.state().plyCount, 2);
  EXPECT_EQ(Bytes(next.AutosavePath()), lastGame);
}

TEST_F(DiskFaultWindowTest, SettingsThatCannotBeKeptAreToldOnce) {
  const QString file = f.dataFolder.filePath(QStringLiteral("settings.ini"));
  f.Click(form.saigo);
  // Lets work put off to the event loop run before the file is read and the failure is set.
  DeliverPostedEvents();
  const QByteArray kept = Bytes(file);
  ASSERT_NE(kept.indexOf("lastMoveMark=true"), -1) << kept.toStdString();

  FailDisk(Folder(), ENOSPC);
  // saigo is on from the click above, so the loop turns it off, changes ikisaki, and turns saigo
  // on again. Three changes meet the full disk, one message is expected, and the last check finds
  // saigo on.
  for (QAction* item : {form.saigo, form.ikisaki, form.saigo}) {
    f.Click(item);
    DeliverPostedEvents();
  }
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_TRUE(f.messages.shown[0].text.startsWith(QStringLiteral("設定を保存できません。")));
  EXPECT_TRUE(f.messages.shown[0].text.contains(file));
  EXPECT_EQ(Bytes(file), kept);
  EXPECT_TRUE(form.saigo->isChecked());  // the choice holds for this run
}

TEST(SettingsLists, AListPastItsLimitIsReadOnlyUpToIt) {
  QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("settings.ini")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QByteArray text = "[engines]\n";
  constexpr int kClaimed = 1003;
  for (int i = 1; i <= kClaimed; ++i)
    text += QStringLiteral("list\\%1\\path=/nowhere/engine-%1\nlist\\%1\\name=e%1\n")
                .arg(i)
                .toUtf8();
  // QSettings takes an array's length from its size key and numbers the entries from 1. The file
  // claims 1003, and the form must stop after entry 1000.
  text += "list\\size=" + QByteArray::number(kClaimed) + "\n";
  file.write(text);
  file.close();
  FormFixture fixture(folder.path());
  const TForm1& form = fixture.form;
  ASSERT_EQ(form.engineItems.size(), 1000u);
  // The entries kept are the first thousand, so the last name is e1000 and not e1003; a find
  // result of 0 means the text starts with it.
  EXPECT_EQ(form.engineItems.back()->text().toStdString().find("e1000"), 0u)
      << form.engineItems.back()->text().toStdString();
}

}  // namespace
}  // namespace sorveta::testing
