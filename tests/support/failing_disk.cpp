/*
 * Each replaced call asks Failing whether the fault is on, then checks its descriptor or path
 * against the folder, and either returns -1 with errno set or forwards to the next definition of
 * the same name. Writes and syncs fail under whichever error is configured, while opening for
 * writing and changing names fail under EROFS only. The setting is shared by the whole process and
 * comes from FailDisk or, at load time, from the environment.
 */
#include "tests/support/failing_disk.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Set before the calls it governs and read from any thread: a fixed buffer, published by the
// error number.
char failingFolder[PATH_MAX];
// Zero means the disk works; any other value is the errno that refused calls report.
std::atomic<int> failingAs{0};
// When set, the disk fails only while this file exists: a check from outside fills and frees it.
char failingWhile[PATH_MAX];

void Configure(const char* folder, int error) {
  // Switched off first, so that calls checking from here on are forwarded while the folder's
  // buffer is rewritten. A null or empty folder leaves it off.
  failingAs = 0;
  if (!folder || !*folder) return;
  std::snprintf(failingFolder, sizeof failingFolder, "%s", folder);
  // Trailing slashes go because Under looks for the separator just after the prefix: "/tmp/x/" is
  // kept as "/tmp/x".
  std::size_t n = std::strlen(failingFolder);
  while (n > 1 && failingFolder[n - 1] == '/') failingFolder[--n] = '\0';
  failingAs = error;
}

// A preloaded copy is steered by the environment.
__attribute__((constructor)) void FromEnvironment() {
  const char* as = std::getenv("SORVETA_FAILING_AS");
  if (!as) return;
  // Stored before Configure, whose last step turns the failures on. Without SORVETA_FAILING_AS
  // nothing is set up, and any value of it other than "EROFS" means ENOSPC.
  if (const char* file = std::getenv("SORVETA_FAILING_WHILE"))
    std::snprintf(failingWhile, sizeof failingWhile, "%s", file);
  Configure(std::getenv("SORVETA_FAILING_FOLDER"),
            std::strcmp(as, "EROFS") == 0 ? EROFS : ENOSPC);
}

bool Under(const char* path) {
  if (!path) return false;
  const std::size_t n = std::strlen(failingFolder);
  // The character after the prefix must end a path component: for "/a/b", both "/a/b" and "/a/b/c"
  // match but "/a/bc" does not.
  return std::strncmp(path, failingFolder, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

// The absolute path a call names: relative paths are taken from the working folder or dirfd.
bool PathUnder(int dirfd, const char* path) {
  if (!path) return false;
  if (path[0] == '/') return Under(path);
  char base[PATH_MAX];
  if (dirfd == AT_FDCWD) {
    // A base that cannot be found counts as outside the folder, so the call is forwarded and the
    // real one reports its own error.
    if (!getcwd(base, sizeof base)) return false;
  } else {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    // readlink writes no terminator, hence the byte held back for it.
    const ssize_t n = readlink(link, base, sizeof base - 1);
    if (n < 0) return false;
    base[n] = '\0';
  }
  // Room for a base and a path of PATH_MAX each, terminators included, with the slash between
  // them.
  char full[2 * PATH_MAX];
  std::snprintf(full, sizeof full, "%s/%s", base, path);
  return Under(full);
}

// An open file is under the folder when its path is (an unnamed temporary file's path names
// its folder too).
bool FdUnder(int fd) {
  char link[64];
  char path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n < 0) return false;
  path[n] = '\0';
  return Under(path);
}

// With asWell 0 any configured error counts; a caller passing EROFS is refused only when that is
// the error set. The file in failingWhile is looked up on every check, so creating or removing it
// takes effect at the next call.
bool Failing(int asWell = 0) {
  const int as = failingAs;
  return as != 0 && (asWell == 0 || as == asWell) &&
         (failingWhile[0] == '\0' || access(failingWhile, F_OK) == 0);
}

int Fail() {
  errno = failingAs;
  return -1;
}

template <typename F>
F Real(const char* name) {
  // RTLD_NEXT searches after the object holding this code; a default lookup could find the
  // replacement itself and recurse without end.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool OpensForWriting(int flags) {
  // O_TMPFILE shares a bit with O_DIRECTORY on Linux, so it is compared whole; a plain bit test
  // would take opening a directory to read for a write.
  return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

mode_t ModeOf(int flags, va_list args) {
  // Callers pass a mode only with flags that create a file, and reading an absent variadic
  // argument is undefined, so other opens get 0.
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

}  // namespace

namespace sorveta::testing {

void FailDisk(const std::string& folder, int error) { Configure(folder.c_str(), error); }
void HealDisk() { failingAs = 0; }

}  // namespace sorveta::testing

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
  // The static local looks the real function up once, on the first call, and its initialization is
  // thread-safe.
  static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  // Failing comes first, so a working disk costs no /proc lookup. An empty write is forwarded, as
  // it would store nothing.
  if (Failing() && size > 0 && FdUnder(fd)) return Fail();
  return real(fd, data, size);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  static const auto real = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
  if (Failing() && FdUnder(fd)) return Fail();
  return real(fd, parts, count);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  if (Failing() && size > 0 && FdUnder(fd)) return Fail();
  return real(fd, data, size, at);
}

int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  if (Failing() && FdUnder(fd)) return Fail();
  return real(fd);
}

int fdatasync(int fd) {
  static const auto real = Real<int (*)(int)>("fdatasync");
  if (Failing() && FdUnder(fd)) return Fail();
  return real(fd);
}

// Code built with large-file support calls the names ending in 64, so both spellings are replaced.
int open64(const char* path, int flags, ...) {
  static const auto real = Real<int (*)(const char*, int, ...)>("open64");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (Failing(EROFS) && OpensForWriting(flags) && PathUnder(AT_FDCWD, path)) return Fail();
  return real(path, flags, mode);
}

int open(const char* path, int flags, ...) {
  static const auto real = Real<int (*)(const char*, int, ...)>("open");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (Failing(EROFS) && OpensForWriting(flags) && PathUnder(AT_FDCWD, path)) return Fail();
  return real(path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  static const auto real = Real<int (*)(int, const char*, int, ...)>("openat64");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  // A relative path is resolved against dirfd, not the working folder.
  if (Failing(EROFS) && OpensForWriting(flags) && PathUnder(dirfd, path)) return Fail();
  return real(dirfd, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (Failing(EROFS) && OpensForWriting(flags) && PathUnder(dirfd, path)) return Fail();
  return real(dirfd, path, flags, mode);
}

int mkdir(const char* path, mode_t mode) {
  static const auto real = Real<int (*)(const char*, mode_t)>("mkdir");
  if (Failing(EROFS) && PathUnder(AT_FDCWD, path)) return Fail();
  return real(path, mode);
}

int rename(const char* from, const char* to) {
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  // Either end under the folder is enough, because a rename changes the directory it leaves as
  // well as the one it enters.
  if (Failing(EROFS) && (PathUnder(AT_FDCWD, from) || PathUnder(AT_FDCWD, to))) return Fail();
  return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
  if (Failing(EROFS) && (PathUnder(fromDir, from) || PathUnder(toDir, to))) return Fail();
  return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static const auto real =
      Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  if (Failing(EROFS) && (PathUnder(fromDir, from) || PathUnder(toDir, to))) return Fail();
  return real(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  // Only the new name counts, since linking leaves the source's directory unchanged. This call can
  // also give an O_TMPFILE file its name.
  if (Failing(EROFS) && PathUnder(toDir, to)) return Fail();
  return real(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
  static const auto real = Real<int (*)(const char*)>("unlink");
  if (Failing(EROFS) && PathUnder(AT_FDCWD, path)) return Fail();
  return real(path);
}

}  // extern "C"
