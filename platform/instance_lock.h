#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace sorveta {

// The marker of a running copy: a per-user lock file, taken atomically, and free again as soon
// as the copy holding it ends, however it ends.
class InstanceLock {
 public:
  explicit InstanceLock(const QString& name);
  // True when no other copy holds the lock; the lock is then held until this object goes.
  bool TryAcquire();
  QString path() const { return path_; }

 private:
  QString path_;
  std::unique_ptr<QLockFile> file_;
};

}  // namespace sorveta
