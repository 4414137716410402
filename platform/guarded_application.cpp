#include "platform/guarded_application.h"

#include <QMessageBox>
#include <exception>

#include "platform/texts.h"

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
    reporter_(QString::fromUtf8(texts::kUnknownException));
  }
  return false;
}

}  // namespace sorveta
