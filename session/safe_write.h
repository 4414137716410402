#pragma once

#include <QByteArray>
#include <QString>

namespace sorveta {

// Why a file could not be written, as far as the player can act on it.
enum class WriteFault {
  kNone,
  kDiskFull,      // no space left, or the user's quota used up
  kReadOnly,      // a file system mounted read-only
  kNotPermitted,  // the folder or the file may not be written by this user
  kOther,
};

struct FileWrite {
  WriteFault fault = WriteFault::kNone;
  QString error;  // the system's own words for the fault; empty when written
  bool ok() const { return fault == WriteFault::kNone; }
  // The fault in the player's words: 「ディスクがいっぱいです」 and the like, else the system's.
  QString Reason() const;
};

// The fault a system call reported by its error number.
FileWrite WriteFailure(int number);

// Writes the whole of `bytes` to `path`: aside first, and renamed over the file only once every
// byte has reached the disk. On any fault the file is left exactly as it was (or absent), and the
// result says why. The folder is made when missing.
FileWrite WriteWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace sorveta
