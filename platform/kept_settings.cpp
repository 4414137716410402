#include "platform/kept_settings.h"

#include <QEvent>

namespace sorveta {

// QSettings writes its changes on the event that it posts itself after the first of them; its
// status then says whether they reached the disk.
bool KeptSettings::event(QEvent* event) {
  const bool handled = QSettings::event(event);
  if (event->type() == QEvent::UpdateRequest && status() == QSettings::AccessError && !told_) {
    told_ = true;
    if (onCannotKeep) onCannotKeep(fileName());
  }
  return handled;
}

}  // namespace sorveta
