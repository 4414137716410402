#include "platform/screen_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace sorveta {

void SetScreenCursor(ScreenCursor cursor) {
  if (cursor == ScreenCursor::crHourGlass) {
    if (QGuiApplication::overrideCursor())
      QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    else
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return;
  }
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

ScreenCursor CurrentScreenCursor() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor ? ScreenCursor::crHourGlass
                                                      : ScreenCursor::crDefault;
}

}  // namespace sorveta
