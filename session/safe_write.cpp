#include "session/safe_write.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "session/texts.h"

namespace sorveta {
namespace {

// Qt reports a system fault by its words only, made from the error number the call set; the
// same words made from each number the player can act on tell which one it was.
WriteFault FaultOf(const QString& error) {
  for (const auto& [number, fault] : {std::pair{ENOSPC, WriteFault::kDiskFull},
                                      std::pair{EDQUOT, WriteFault::kDiskFull},
                                      std::pair{EROFS, WriteFault::kReadOnly},
                                      std::pair{EACCES, WriteFault::kNotPermitted},
                                      std::pair{EPERM, WriteFault::kNotPermitted}})
    if (error.contains(qt_error_string(number), Qt::CaseInsensitive)) return fault;
  return WriteFault::kOther;
}

FileWrite Failed(const QString& error) {
  const QString words = error.isEmpty() ? qt_error_string(EIO) : error;
  return {FaultOf(words), words};
}

}  // namespace

QString FileWrite::Reason() const {
  switch (fault) {
    case WriteFault::kNone: return {};
    case WriteFault::kDiskFull: return QString::fromUtf8(texts::kDiskFull);
    case WriteFault::kReadOnly: return QString::fromUtf8(texts::kDiskReadOnly);
    case WriteFault::kNotPermitted: return QString::fromUtf8(texts::kWriteNotPermitted);
    case WriteFault::kOther: break;
  }
  return error;
}

FileWrite WriteFailure(int number) { return Failed(qt_error_string(number)); }

FileWrite WriteWholeFile(const QString& path, const QByteArray& bytes) {
  // mkpath keeps its reason to itself: opening in a folder it could not make says why.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Failed(file.errorString());
  // QSaveFile buffers, and its commit has been seen to rename a file whose buffered bytes never
  // reached the disk: every step is checked here, and the file given up at the first fault.
  if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
    const QString error = file.errorString();
    file.cancelWriting();
    return Failed(error);
  }
  if (!file.commit()) return Failed(file.errorString());
  return {};
}

}  // namespace sorveta
