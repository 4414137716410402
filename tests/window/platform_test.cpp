#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "platform/data_files.h"
#include "platform/help_service.h"
#include "platform/instance_lock.h"
#include "platform/screen_cursor.h"

namespace sorveta {
namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  InstanceLockTest() {
    previous_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", dir_.path().toLocal8Bit());
  }
  ~InstanceLockTest() override { qputenv("XDG_RUNTIME_DIR", previous_); }
  QTemporaryDir dir_;
  QByteArray previous_;
};

TEST_F(InstanceLockTest, OneCopyHoldsTheLockAtATime) {
  auto first = std::make_unique<InstanceLock>("sorveta-test");
  ASSERT_TRUE(first->TryAcquire());
  EXPECT_TRUE(first->path().startsWith(dir_.path()));
  InstanceLock second("sorveta-test");
  EXPECT_FALSE(second.TryAcquire());
  first.reset();
  EXPECT_TRUE(second.TryAcquire());
}

TEST_F(InstanceLockTest, ALockLeftByAKilledCopyIsTakenOverAtOnce) {
  InstanceLock lock("sorveta-test");
  // What a copy killed with SIGKILL leaves: a fresh lock file naming a process that has ended.
  QFile stale(lock.path());
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("2147483000\nsorveta\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  stale.close();
  EXPECT_TRUE(lock.TryAcquire());
}

TEST(Platform, DataFilesAreFoundBesideTheProgramOnly) {
  const QString name = QStringLiteral("sorveta-data-file-test.txt");
  EXPECT_TRUE(DataFilePath(name).isEmpty());
  QFile file(QCoreApplication::applicationDirPath() + "/" + name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(DataFilePath(name), QFileInfo(file).canonicalFilePath());
  file.remove();
  EXPECT_TRUE(DataFilePath(name).isEmpty());
}

TEST(Platform, TheScreenCursorIsAnAssignmentNotAStack) {
  SetScreenCursor(ScreenCursor::crHourGlass);
  SetScreenCursor(ScreenCursor::crHourGlass);
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crHourGlass);
  SetScreenCursor(ScreenCursor::crDefault);
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Platform, AMissingHelpDocumentIsSaidPlainlyInTheHelpWindow) {
  auto owner = std::make_unique<QWidget>();
  HelpWindow help(QStringLiteral("no-such-help.html"), QStringLiteral("ヘルプ"));
  help.SetOwner(owner.get());
  help.ShowContents();
  QTextBrowser* browser = help.browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_TRUE(browser->isWindow());
  EXPECT_EQ(browser->parentWidget(), owner.get());
  EXPECT_EQ(browser->windowTitle(), QStringLiteral("ヘルプ"));
  EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("no-such-help.html が見つかりません")));
  owner.reset();  // the window goes with its owner, and the service does not delete it again
  EXPECT_EQ(help.browser(), nullptr);
}

TEST(Platform, TheHelpDocumentOpensAtItsContents) {
  const QString name = QStringLiteral("sorveta-help-test.html");
  QFile file(QCoreApplication::applicationDirPath() + "/" + name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<html><head><title>テスト ヘルプ</title></head><body><h1 id=\"contents\">目次</h1>"
             "<p>本文</p></body></html>");
  file.close();
  HelpWindow help(name, QStringLiteral("ヘルプ"));
  help.ShowContents();
  file.remove();
  EXPECT_EQ(help.browser()->windowTitle(), QStringLiteral("テスト ヘルプ"));
  EXPECT_TRUE(help.browser()->toPlainText().startsWith(QStringLiteral("目次")));
}

}  // namespace
}  // namespace sorveta
