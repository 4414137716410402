/*
 * Tests the services between the program and the desktop: the single-copy lock, data file lookup,
 * screen cursor, help window, message box and the watch for a destroyed window. They work on real
 * files, widgets and environment variables, and feed events straight to the object under test
 * where the desktop would normally send them. Much of what they touch is shared by the whole
 * process, such as the cursor, the display name and the installed translator, so tests that change
 * these put them back before they end.
 */
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSysInfo>
#include <QApplication>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/data_files.h"
#include "platform/help_service.h"
#include "platform/instance_lock.h"
#include "platform/message_service.h"
#include "platform/screen_cursor.h"
#include "platform/translations.h"
#include "platform/window_watch.h"

namespace sorveta {
namespace {

// Points XDG_RUNTIME_DIR at a temporary folder before any lock is constructed, which keeps the
// test's lock files apart from those of the user's session.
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
  // Held by pointer so the test can release the lock by destroying its holder, after which the
  // refused second object can simply try again.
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
  // The lines give a process id, a program name and this machine's host name. The id is far above
  // the highest that Linux hands out, 4194304, so no running process can match it. The host has to
  // be this one, because an id says nothing about a process on another machine.
  stale.write("2147483000\nsorveta\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  // Closing flushes the text to disk, so the lock reads a complete file.
  stale.close();
  EXPECT_TRUE(lock.TryAcquire());
}

TEST(Platform, DataFilesAreFoundBesideTheProgramOnly) {
  const QString name = QStringLiteral("sorveta-data-file-test.txt");
  EXPECT_TRUE(DataFilePath(name).isEmpty());
  QFile file(QCoreApplication::applicationDirPath() + "/" + name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The expected path is canonical, so the comparison also holds where the program's folder is
  // reached through a symbolic link.
  EXPECT_EQ(DataFilePath(name), QFileInfo(file).canonicalFilePath());
  file.remove();
  EXPECT_TRUE(DataFilePath(name).isEmpty());
}

TEST(Platform, TheScreenCursorIsAnAssignmentNotAStack) {
  SetScreenCursor(ScreenCursor::crHourGlass);
  // Qt's own override cursor is a stack, where two settings need two restores. Here the second
  // hourglass replaces the first, and one crDefault leaves no override behind.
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
  // A child widget is normally drawn inside its parent; this one is a window of its own, yet is
  // still deleted with its owner.
  EXPECT_TRUE(browser->isWindow());
  EXPECT_EQ(browser->parentWidget(), owner.get());
  EXPECT_EQ(browser->windowTitle(), QStringLiteral("ヘルプ"));
  EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("no-such-help.html が見つかりません")));
  owner.reset();  // the window goes with its owner, and the service does not delete it again
  // The local browser pointer dangles by now, so the check asks the service again.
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
  // The text is already loaded by ShowContents, so the file can go before the checks.
  file.remove();
  // The document's own title replaces the one given to the constructor.
  EXPECT_EQ(help.browser()->windowTitle(), QStringLiteral("テスト ヘルプ"));
  EXPECT_TRUE(help.browser()->toPlainText().startsWith(QStringLiteral("目次")));
}

TEST(Platform, TheHelpWindowClosesWithEscapeAndCtrlWAndDoesNotRepeatTheProgramName) {
  const QString program = QGuiApplication::applicationDisplayName();
  // The display name is global to the process; it is saved above and put back at the end.
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Sorveta Ver2"));
  const QString name = QStringLiteral("sorveta-help-title-test.html");
  QFile file(QCoreApplication::applicationDirPath() + "/" + name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<html><head><title>Sorveta Ver2 ヘルプ</title></head><body>目次</body></html>");
  file.close();
  HelpWindow help(name, QStringLiteral("ヘルプ"));
  for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape),
                                    QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
    // Each key closes the window, so every round opens it again, which also shows that a closed
    // help window can be reopened.
    help.ShowContents();
    ASSERT_TRUE(help.browser()->isVisible());
    // The desktop adds the program's name after the title itself.
    EXPECT_EQ(help.browser()->windowTitle(), QStringLiteral("ヘルプ"));
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QCoreApplication::sendEvent(help.browser(), &press);
    EXPECT_FALSE(help.browser()->isVisible()) << key.key();
  }
  file.remove();
  QGuiApplication::setApplicationDisplayName(program);
}

// The restart question's buttons in Japanese, through Qt's own translations.
TEST(Platform, StandardButtonsSpeakJapanese) {
  QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr) << "Qt's Japanese translations are not installed";
  QtMessageService messages;
  QStringList buttons;
  // MessageBox blocks in a modal loop of its own, so the answer has to be queued beforehand. The
  // timer fires inside that loop, notes the button texts and clicks Cancel.
  QTimer::singleShot(0, [&buttons] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    box->button(QMessageBox::Cancel)->click();
  });
  const int answer = messages.MessageBox(QStringLiteral("現在の局面を破棄します"),
                                         QStringLiteral("Sorveta Ver2"), MessageButtons::kOkCancel);
  // Removed before the checks, so that later tests do not run with Japanese button texts even if
  // one of these fails.
  QCoreApplication::removeTranslator(translator);
  delete translator;
  EXPECT_EQ(answer, IDCANCEL);
  // The order of the buttons depends on the desktop's style, so they are sorted before comparing.
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
}

TEST(Platform, AWindowDestroyedFromOutsideIsReported) {
  QWidget window;
  window.show();
  int gone = 0;
  WindowGoneWatch watch(window, [&gone] { ++gone; });
  xcb_destroy_notify_event_t event{};
  event.response_type = XCB_DESTROY_NOTIFY | 0x80;  // sent by another client
  // Each of the first three calls has something that must not count: here a window id one too
  // high, next another platform's event type, then an unmap. Only the last call matches in full,
  // and takes gone from 0 to 1.
  event.window = static_cast<xcb_window_t>(window.winId()) + 1;
  // False lets the event travel on to Qt.
  EXPECT_FALSE(watch.nativeEventFilter("xcb_generic_event_t", &event, nullptr));
  EXPECT_EQ(gone, 0);
  event.window = static_cast<xcb_window_t>(window.winId());
  watch.nativeEventFilter("windows_generic_MSG", &event, nullptr);
  EXPECT_EQ(gone, 0);
  event.response_type = XCB_UNMAP_NOTIFY;
  watch.nativeEventFilter("xcb_generic_event_t", &event, nullptr);
  EXPECT_EQ(gone, 0);
  event.response_type = XCB_DESTROY_NOTIFY;
  watch.nativeEventFilter("xcb_generic_event_t", &event, nullptr);
  EXPECT_EQ(gone, 1);
}

}  // namespace
}  // namespace sorveta
