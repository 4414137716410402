/*
 * Builds a real window on scripted services and lets tests run the event loop for a bounded time,
 * drive the window and exchange files with it. Construction shows the window before sizing it, and
 * sizing processes pending events so that the layout is settled before anything is measured.
 * Teardown stops both timers before the members are destroyed.
 */
#include "tests/window/fakes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMenuBar>
#include <QTimer>

namespace sorveta::testing {

void RunEventsFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void DeliverPostedEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

int ExecGuarded(int milliseconds) {
  QTimer guard;
  guard.setSingleShot(true);
  // Makes exec() return kExecGuardFired, which a normal quit, returning 0, cannot be mistaken for.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kExecGuardFired); });
  guard.start(milliseconds);
  return QApplication::exec();
}

FormFixture::FormFixture() : FormFixture(QString()) {}

FormFixture::FormFixture(const QString& folder)
    : form(Services{.messages = messages,
                    .sound = sound,
                    .help = help,
                    .random = &random,
                    .files = &files,
                    .dataFolder = folder.isEmpty() ? dataFolder.path() : folder,
                    .time = &time}) {
  form.show();
  SetClientSize(536, 327);
}

FormFixture::~FormFixture() {
  form.Timer1->stop();
  form.Timer2->stop();
}

void FormFixture::SetClientSize(int width, int height) {
  // The menu bar takes its height out of the window's, so it is added back: a client height of 327
  // under a 20-pixel bar needs 347.
  form.resize(width, height + form.menuBar()->height());
  QApplication::processEvents();
}

void FormFixture::Press(int file, int rank) {
  const int c = form.view().cellSize();
  const QRect at = form.view().PointRect(file, rank);
  form.FormMouseDown(at.x() + c / 2, at.y() + c / 2);
}

void FormFixture::Click(QAction* item) { item->trigger(); }

QString FormFixture::PathOf(const char* name) const {
  return dataFolder.filePath(QString::fromLatin1(name));
}

void WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

std::string ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

}  // namespace sorveta::testing
