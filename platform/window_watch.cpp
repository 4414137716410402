#include "platform/window_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>

namespace sorveta {

WindowGoneWatch::WindowGoneWatch(QWidget& window, std::function<void()> gone)
    : window_(&window), gone_(std::move(gone)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowGoneWatch::~WindowGoneWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowGoneWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !window_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  // Qt destroys a window itself only when the widget lets go of it, and by then the widget
  // no longer names it: a window the widget still names was destroyed from outside.
  const WId current = window_->internalWinId();
  if (current != 0 && destroyed->window == current) gone_();
  return false;
}

}  // namespace sorveta
