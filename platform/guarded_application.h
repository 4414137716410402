#pragma once

#include <QApplication>
#include <functional>

namespace sorveta {

// An exception that escapes an event handler is shown with its text, and the program goes on.
class GuardedApplication final : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  // Tests take the report instead of a modal box.
  void SetExceptionReporter(std::function<void(const QString&)> reporter);

 private:
  std::function<void(const QString&)> reporter_;
};

}  // namespace sorveta
