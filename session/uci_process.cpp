#include "session/uci_process.h"

#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace sorveta::uci_process {
namespace {

// After `quit`, the engine gets this long before it is killed.
constexpr int kQuitMillis = 1000;
constexpr int kKillMillis = 5000;

// No line an engine needs comes near kLineBytes, nor does any engine say kSpellLines or
// kSpellBytes within kSpellMillis: Fairy-Stockfish analysing a mate, on to the deepest depth it
// knows, says under 300 lines and 30 KB in all, none longer than 1 KB. More is an engine gone
// wrong, dropped before it costs memory or time; an analysis left running for hours says far less
// in each spell. Its output is read a pipe-full at a time, each used before the event loop reads
// on (the rest waits in the pipe, the engine with it): what is kept is a line and a read.
constexpr qsizetype kLineBytes = 64 * 1024;
constexpr int kSpellMillis = 10000;
constexpr int kSpellLines = 100000;
constexpr qint64 kSpellBytes = 16 * 1024 * 1024;

}  // namespace

QString Message(const char* text, const QString& name, const QString& said) {
  QString message = QString::fromUtf8(text).arg(name);
  return said.isEmpty() ? message : message.arg(said);
}

void SetUpProcess(QProcess& process, const QString& path) {
  process.setProgram(path);
  process.setArguments({});
  process.setWorkingDirectory(QFileInfo(path).absolutePath());
  process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
  // The death signalled is the forking thread's, the event loop's here, which lasts as long as we
  // do; and only to a child that asked before it: one whose parent went between the fork and the
  // asking has been handed to another parent already, and ends itself.
  process.setChildProcessModifier([parent = getpid()] {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
  });
#endif
}

void EndProcess(QProcess& process, bool polite) {
  if (process.state() == QProcess::NotRunning) return;
  if (polite) {
    // While it is waited for, whatever it still says is dropped as it comes, not kept.
    process.closeReadChannel(QProcess::StandardOutput);
    process.write("quit\n");
    if (process.waitForFinished(kQuitMillis)) return;
  }
  process.kill();
  process.waitForFinished(kKillMillis);
}

QString Excerpt(QByteArrayView said) {
  constexpr qsizetype kShown = 24;
  QString text = QString::fromUtf8(said.first(std::min<qsizetype>(said.size(), 4 * kShown)));
  for (QChar& c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u' ';
  text = text.trimmed();
  return text.size() > kShown || said.size() > 4 * kShown ? text.left(kShown) + u'…' : text;
}

std::optional<std::vector<QString>> LineReader::Take(QProcess& process, QString& excess) {
  if (!spell_.isValid() || spell_.hasExpired(kSpellMillis)) Renew();
  const QByteArray read = process.readAllStandardOutput();
  bytes_ += read.size();
  std::vector<QString> lines;
  qsizetype from = 0;
  for (;;) {
    const qsizetype end = read.indexOf('\n', from);
    const QByteArrayView piece(read.constData() + from, (end < 0 ? read.size() : end) - from);
    if (buffer_.size() + piece.size() > kLineBytes) {
      excess = Excerpt(buffer_.isEmpty() ? piece : QByteArrayView(buffer_));
      return std::nullopt;
    }
    buffer_ += piece;
    if (end < 0) break;
    lines.push_back(QString::fromUtf8(buffer_).trimmed());
    buffer_.clear();
    from = end + 1;
  }
  lines_ += static_cast<qint64>(lines.size());
  if (lines_ > kSpellLines || bytes_ > kSpellBytes) {
    excess = lines.empty() ? Excerpt(buffer_) : Excerpt(lines.back().toUtf8());
    return std::nullopt;
  }
  return lines;
}

}  // namespace sorveta::uci_process
