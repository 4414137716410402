#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <optional>
#include <vector>

// What the UCI engine and the probe share: starting and ending an engine's process, reading its
// output in bounded lines, and the words of a message about it.
namespace sorveta::uci_process {

// An engine answers `uci` before it loads anything; a program that does not within this long is
// no engine.
inline constexpr int kUciMillis = 5000;

// A message for the player: `text` with the engine's name for %1 and what it said for %2.
QString Message(const char* text, const QString& name, const QString& said = {});

// The start of what an engine said, for a message: printable and short.
QString Excerpt(QByteArrayView said);

// The engine is started with the directory it lies in as its working directory (engines look
// for their networks there), its errors thrown away, and on Linux it dies with us.
void SetUpProcess(QProcess& process, const QString& path);

// Ends the process: politely with `quit` when asked, else at once.
void EndProcess(QProcess& process, bool polite);

// An engine's output in lines, within the bounds in uci_process.cpp.
class LineReader {
 public:
  // A new answer or spell: the bounds start again.
  void Renew() {
    lines_ = 0;
    bytes_ = 0;
    spell_.start();
  }
  void Clear() {
    buffer_.clear();
    Renew();
  }
  // The complete lines the process has said since, each without its end; nullopt, with an
  // excerpt in `excess`, when it has said more than any answer needs.
  std::optional<std::vector<QString>> Take(QProcess& process, QString& excess);

 private:
  QByteArray buffer_;  // a line not yet ended
  qint64 lines_ = 0;
  qint64 bytes_ = 0;
  QElapsedTimer spell_;
};

}  // namespace sorveta::uci_process
