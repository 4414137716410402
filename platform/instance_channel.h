#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace sorveta {

// How a second start hands a file to the copy that runs: a local socket in the user's own
// runtime folder, beside the instance lock, so that only this user's programs can reach it.
// The message is one absolute path, percent-encoded UTF-8, ended by a line feed.
class InstanceChannel final : public QObject {
 public:
  // lockPath: the instance lock's file; the socket takes its name with another ending.
  explicit InstanceChannel(const QString& lockPath);
  ~InstanceChannel() override;

  // Starts listening; called by the copy that holds the lock. False when the socket cannot be
  // made (the copy then runs without it, as a copy of old did).
  bool Listen();
  // Called with every path another start sends.
  std::function<void(const QString& path)> onFile;

  // Sends a path to the copy that listens; false when none answers or the path did not reach
  // it whole.
  bool Send(const QString& path, int timeoutMs = 5000) const;

  QString socketPath() const { return socketPath_; }

 private:
  QString socketPath_;
  QLocalServer* server_ = nullptr;
};

}  // namespace sorveta
