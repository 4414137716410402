#include "platform/instance_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>

namespace sorveta {
namespace {

// Far beyond any path; a peer that sends more is not one of ours.
constexpr qint64 kMostBytes = 16 * 1024;

}  // namespace

InstanceChannel::InstanceChannel(const QString& lockPath) {
  const QFileInfo lock(lockPath);
  socketPath_ = lock.dir().filePath(lock.completeBaseName() + QStringLiteral(".socket"));
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::Listen() {
  // The lock is ours, so a socket file left there belongs to a copy that was killed.
  QLocalServer::removeServer(socketPath_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketPath_)) {
    qWarning("a file from a second start cannot be taken at %s: %s", qPrintable(socketPath_),
             qPrintable(server_->errorString()));
    return false;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        if (peer->bytesAvailable() > kMostBytes) {
          peer->abort();
          return;
        }
        if (!peer->canReadLine()) return;
        const QString path = QString::fromUtf8(
            QByteArray::fromPercentEncoding(peer->readLine(kMostBytes).trimmed()));
        peer->write("ok\n");
        peer->flush();
        peer->disconnectFromServer();
        if (!path.isEmpty() && onFile) onFile(path);
      });
    }
  });
  return true;
}

bool InstanceChannel::Send(const QString& path, int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  // Percent-encoded: a file name may hold a line feed.
  socket.write(QUrl::toPercentEncoding(path) + '\n');
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // The answer says the whole line arrived.
  while (!socket.canReadLine())
    if (!socket.waitForReadyRead(timeoutMs)) return false;
  return socket.readLine().trimmed() == "ok";
}

}  // namespace sorveta
