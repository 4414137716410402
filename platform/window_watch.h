#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace sorveta {

// Tells when another program destroys a window's X window behind Qt's back (a window closer, a
// task manager): Qt keeps the widget and the process would run on with nothing on the screen.
class WindowGoneWatch final : public QAbstractNativeEventFilter {
 public:
  WindowGoneWatch(QWidget& window, std::function<void()> gone);
  ~WindowGoneWatch() override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> window_;
  std::function<void()> gone_;
};

}  // namespace sorveta
