/*
 * Looks for two known engine programs on disk, and learns an engine's name by starting it, sending
 * uci and reading its output until uciok. An answer, unreadable output, a failed start, an early
 * exit and the timer all lead to Finish, and a filled done_ marks that the caller is still owed a
 * result. The process and timer signals arrive queued, so several may be pending when the first
 * one settles the probe.
 */
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <set>

#include "session/engine_client.h"
#include "session/texts.h"
#include "session/uci_process.h"

// Asking an engine its name, and the engines a user has installed.
namespace sorveta {
namespace {

using uci_process::EndProcess;
using uci_process::kUciMillis;
using uci_process::LineReader;
using uci_process::Message;
using uci_process::SetUpProcess;

class EngineProbe final : public QObject {
 public:
  using Done = std::function<void(const QString& name, const QString& error)>;
  EngineProbe(const QString& path, Done done);
  // Cuts the signals before ending the process, so that its end reaches no slot here; done_ is
  // dropped uncalled.
  ~EngineProbe() override {
    disconnect(&process_, nullptr, this, nullptr);
    EndProcess(process_, true);
  }

 private:
  void Started() { process_.write("uci\n"); }
  void ReadLines() {
    if (!done_) return;
    QString excess;
    const auto lines = reader_.Take(process_, excess);
    if (!lines) return Finish({}, texts::kEngineNonsense, excess);
    for (const QString& line : *lines) {
      if (line.startsWith("id name ")) name_ = line.mid(8).trimmed();
      if (line == "uciok") return Finish(name_.isEmpty() ? label_ : name_, nullptr);
    }
  }
  // QProcess sends no finished signal when a start fails, so that case is settled here; a crash
  // does send one and ends in Silent.
  void Errored(QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart && done_) Finish({}, texts::kEngineCannotStart);
  }
  // It ended, or the time ran out, before uciok.
  void Silent() {
    if (done_) Finish({}, texts::kEngineNoUci);
  }
  void Finish(const QString& name, const char* error, const QString& said = {});

  QString label_;
  QProcess process_;
  QTimer timer_;
  LineReader reader_;
  QString name_;
  Done done_;
};

EngineProbe::EngineProbe(const QString& path, Done done)
    : label_(QFileInfo(path).fileName()), done_(std::move(done)) {
  SetUpProcess(process_, path);
  // Queued, because start() may report a failure from inside the constructor, and done must not
  // run before ProbeEngine has returned its object.
  connect(&process_, &QProcess::started, this, &EngineProbe::Started, Qt::QueuedConnection);
  connect(&process_, &QProcess::readyReadStandardOutput, this, &EngineProbe::ReadLines,
          Qt::QueuedConnection);
  connect(&process_, &QProcess::errorOccurred, this, &EngineProbe::Errored, Qt::QueuedConnection);
  connect(&process_, &QProcess::finished, this, &EngineProbe::Silent, Qt::QueuedConnection);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &EngineProbe::Silent, Qt::QueuedConnection);
  timer_.start(kUciMillis);
  process_.start();
}

void EngineProbe::Finish(const QString& name, const char* error, const QString& said) {
  timer_.stop();
  EndProcess(process_, error == nullptr);
  // Emptied before the call, so that slots still queued find nothing owed; a moved-from
  // std::function need not be empty, hence the explicit null.
  const Done done = std::move(done_);
  done_ = nullptr;
  done(name, error ? Message(error, label_, said) : QString());
}

}  // namespace

std::vector<EngineConfig> FindInstalledEngines() {
  std::vector<EngineConfig> found;
  std::set<QString> seen;
  for (const QString& program : {QStringLiteral("fairy-stockfish"), QStringLiteral("pikafish")}) {
    for (const QString& path : {QStandardPaths::findExecutable(program),
                                QStandardPaths::findExecutable(program, {"/usr/games"})}) {
      // The canonical path resolves links, so with /usr/games itself on PATH both searches find
      // one file and the second is skipped.
      if (path.isEmpty() || !seen.insert(QFileInfo(path).canonicalFilePath()).second) continue;
      EngineConfig config;
      config.path = path;
      config.name = QFileInfo(path).fileName();
      found.push_back(config);
    }
  }
  return found;
}

std::unique_ptr<QObject> ProbeEngine(
    const QString& path, std::function<void(const QString& name, const QString& error)> done) {
  return std::make_unique<EngineProbe>(path, std::move(done));
}

}  // namespace sorveta
