#include "platform/instance_lock.h"

#include <QDir>
#include <QStandardPaths>

namespace sorveta {

InstanceLock::InstanceLock(const QString& name) {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  path_ = QDir(dir).filePath(name + QStringLiteral(".lock"));
}

bool InstanceLock::TryAcquire() {
  file_ = std::make_unique<QLockFile>(path_);
  // A lock left by a copy that was killed names a process that no longer runs: QLockFile
  // takes it over at once, whatever its age.
  if (file_->tryLock(0)) return true;
  file_.reset();
  return false;
}

}  // namespace sorveta
