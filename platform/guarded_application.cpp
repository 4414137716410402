#include "platform/guarded_application.h"

#include <QMessageBox>
#include <exception>

namespace sorveta {
GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv), reporter_([](const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(),
                              QApplication::applicationDisplayName(), text);
      }) {}

void GuardedApplication::SetExceptionReporter(std::function<void(const QString&)> reporter) {
  reporter_ = std::move(reporter);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    reporter_(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    reporter_(QStringLiteral("不明な例外が発生しました"));
  }
  return false;
}

}  // namespace sorveta
