#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "record/fen.h"
#include "record/game_record.h"
#include "record/uci.h"
#include "rules/game_end.h"
#include "rules/official_rules.h"
#include "rules/position_checks.h"
#include "session/engine_client.h"
#include "session/texts.h"
#include "session/uci_process.h"

// An outside engine over UCI, in a process of its own.
namespace sorveta {
namespace {

using uci_process::EndProcess;
using uci_process::Excerpt;
using uci_process::kUciMillis;
using uci_process::LineReader;
using uci_process::Message;
using uci_process::SetUpProcess;

// How long an engine may keep us waiting. Its uciok gets kUciMillis (an engine answers `uci` before
// it loads anything; a program that does not is no engine); each later step of the start-up
// (readyok, the rank probe, which may wait for a network to load) kStartMillis; a timed answer its
// time and kGraceMillis; an answer to a depth kDepthSilenceMillis without a line, however long it
// takes in all; the bestmove a stop asks for kStopMillis. An answer without limits is waited for
// until it is stopped.
constexpr int kStartMillis = 20000;
constexpr int kGraceMillis = 5000;
constexpr int kDepthSilenceMillis = 60000;
constexpr int kStopMillis = 5000;
// A QTimer counts in int milliseconds; a clock of hours is waited for this long at most.
constexpr Millis kLongestWaitMillis = 24 * 3600 * 1000;

// Red's general alone on its back rank: the rank of any move it makes tells how the engine
// counts ranks (from 0 in ICCS, from 1 in others).
constexpr char kProbeFen[] = "3k5/9/9/9/9/9/9/9/9/4K4 w - - 0 1";

class UciEngine final : public Engine {
 public:
  explicit UciEngine(const EngineConfig& config);
  ~UciEngine() override;

  std::string Name() const override { return name_.toStdString(); }
  void Prepare() override;
  void Go(const EnginePosition& position, const EngineLimits& limits,
          EngineCallbacks callbacks) override;
  void Stop() override;
  bool Busy() const override { return pending_.has_value() || state_ == State::kSearching; }

 private:
  enum class State {
    kDown,      // no process
    kStarting,  // `uci` sent, waiting for uciok
    kReadying,  // `isready` sent
    kProbing,   // the rank probe's `go depth 1` sent
    kIdle,
    kSearching,  // `go` sent for current_
    kStopping,   // `stop` sent; its bestmove is dropped
  };
  struct Request {
    EnginePosition position;
    EngineLimits limits;
    EngineCallbacks callbacks;
    std::optional<std::string> failure;  // a start-up's, on its way to `failed`
  };

  void Launch();
  void Started() {
    if (state_ == State::kStarting) Send("uci");
  }
  void Errored(QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart && state_ == State::kStarting &&
        process_.state() == QProcess::NotRunning)
      Fail(texts::kEngineCannotStart);
  }
  void ReadLines();
  void Handle(const QString& line);
  void HandleStartUp(const QString& line, const QStringList& words);
  void ReadInfo(const std::string& line);
  void ReadBestMove(std::string_view said);
  void Ready();
  void Dispatch();
  void Exited();
  void TimedOut();
  void TellFailure();
  void Fail(const char* text, const QString& said = {});
  void Send(const QString& line) { process_.write((line + '\n').toUtf8()); }
  void Arm(int millis);
  void Disarm();

  const EngineConfig config_;
  const QString label_;  // names the engine in messages
  QString name_;
  QProcess process_;
  QTimer watchdog_;
  bool armed_ = false;
  int silenceMillis_ = 0;  // re-armed by every line while > 0
  State state_ = State::kDown;
  int rankBase_ = -1;
  bool offersVariant_ = false;
  bool offersXiangqi_ = false;
  bool readsByoyomi_ = false;
  LineReader reader_;
  std::optional<Request> pending_;      // waits for the start-up or a stop
  std::optional<Request> current_;      // the answer under way
  std::optional<std::string> failure_;  // of a start-up nobody waited for, for the next Go
  // Whether the rules the answer is asked under allow the move.
  bool Playable(const Grid& board, const Move& m, bool red) const {
    return rules_ == RuleSet::kAsian ? IsLegalUnderRules(board, m, red)
                                     : IsLegalMove(board, m, red);
  }

  Grid board_{};
  bool red_ = true;
  RuleSet rules_ = RuleSet::kTakeTheGeneral;
  EngineReport last_;
};

UciEngine::UciEngine(const EngineConfig& config)
    : config_(config),
      label_(config.name.isEmpty() ? QFileInfo(config.path).fileName() : config.name),
      name_(label_) {
  watchdog_.setSingleShot(true);
  // Every hand-back is queued, so that a callback may destroy this engine, and its process with
  // it, without pulling the process or the timer out from under a signal they are sending.
  connect(&process_, &QProcess::started, this, &UciEngine::Started, Qt::QueuedConnection);
  connect(&process_, &QProcess::readyReadStandardOutput, this, &UciEngine::ReadLines,
          Qt::QueuedConnection);
  connect(&process_, &QProcess::errorOccurred, this, &UciEngine::Errored, Qt::QueuedConnection);
  connect(&process_, &QProcess::finished, this, &UciEngine::Exited, Qt::QueuedConnection);
  connect(&watchdog_, &QTimer::timeout, this, &UciEngine::TimedOut, Qt::QueuedConnection);
}

UciEngine::~UciEngine() {
  disconnect(&process_, nullptr, this, nullptr);
  if (state_ == State::kSearching) Send("stop");
  EndProcess(process_, true);
}

void UciEngine::Prepare() {
  if (state_ == State::kDown && !failure_) Launch();
}

void UciEngine::Go(const EnginePosition& position, const EngineLimits& limits,
                   EngineCallbacks callbacks) {
  Stop();
  pending_ = Request{position, limits, std::move(callbacks), std::nullopt};
  if (failure_) {
    // Told at once, and only this once: the Go after it starts the engine again.
    pending_->failure = std::move(failure_);
    failure_.reset();
    QMetaObject::invokeMethod(this, &UciEngine::TellFailure, Qt::QueuedConnection);
  } else if (state_ == State::kDown) {
    Launch();
  } else if (state_ == State::kIdle) {
    Dispatch();
  }
}

void UciEngine::TellFailure() {
  // Stopped, or asked again, since.
  if (!pending_ || !pending_->failure) return;
  const auto failed = std::move(pending_->callbacks.failed);
  const std::string message = std::move(*pending_->failure);
  pending_.reset();
  if (failed) failed(message);
}

void UciEngine::Stop() {
  pending_.reset();
  if (state_ != State::kSearching) return;
  Send("stop");
  current_.reset();
  state_ = State::kStopping;
  silenceMillis_ = 0;
  Arm(kStopMillis);
}

void UciEngine::Launch() {
  state_ = State::kStarting;
  rankBase_ = config_.rankBase;
  offersVariant_ = offersXiangqi_ = readsByoyomi_ = false;
  reader_.Clear();
  silenceMillis_ = 0;
  SetUpProcess(process_, config_.path);
  Arm(kUciMillis);
  process_.start();
}

void UciEngine::Arm(int millis) {
  armed_ = true;
  watchdog_.start(millis);
}

void UciEngine::Disarm() {
  armed_ = false;
  watchdog_.stop();
}

void UciEngine::ReadLines() {
  if (state_ == State::kDown) return;
  QString excess;
  const auto lines = reader_.Take(process_, excess);
  if (!lines) return Fail(texts::kEngineNonsense, excess);
  const QPointer<UciEngine> alive(this);
  for (const QString& line : *lines) {
    Handle(line);
    if (!alive || state_ == State::kDown) return;
  }
}

void UciEngine::Handle(const QString& line) {
  const QStringList words = line.split(' ', Qt::SkipEmptyParts);
  if (words.isEmpty()) return;
  if (silenceMillis_ > 0) Arm(silenceMillis_);
  switch (state_) {
    case State::kStarting:
    case State::kReadying:
    case State::kProbing:
      HandleStartUp(line, words);
      return;
    case State::kSearching: {
      const std::string said = line.toStdString();
      if (words[0] == "info") ReadInfo(said);
      if (const auto best = UciBestMoveWord(said)) ReadBestMove(*best);
      return;
    }
    case State::kStopping:
      if (words[0] != "bestmove") return;
      state_ = State::kIdle;
      Disarm();
      if (pending_) Dispatch();
      return;
    case State::kDown:
    case State::kIdle:
      return;
  }
}

void UciEngine::HandleStartUp(const QString& line, const QStringList& words) {
  if (state_ == State::kStarting) {
    if (words.size() > 2 && words[0] == "id" && words[1] == "name") {
      name_ = line.section(' ', 2, -1, QString::SectionSkipEmpty);
      // Fairy-Stockfish reads "byoyomi N" in go, as shogi engines do; UCI has no word for it, so
      // the engine's name is the only sign, and others are told the period as a move time.
      readsByoyomi_ = name_.startsWith(QStringLiteral("Fairy-Stockfish"));
    } else if (words.size() > 2 && words[0] == "option" && words[1] == "name" &&
               words[2] == "UCI_Variant") {
      offersVariant_ = true;
      for (qsizetype i = 3; i + 1 < words.size(); ++i)
        offersXiangqi_ = offersXiangqi_ || (words[i] == "var" && words[i + 1] == "xiangqi");
    } else if (words[0] == "uciok") {
      if (offersVariant_ && !offersXiangqi_) return Fail(texts::kEngineNoXiangqi);
      if (offersXiangqi_) Send("setoption name UCI_Variant value xiangqi");
      Send("isready");
      state_ = State::kReadying;
      Arm(kStartMillis);
    }
  } else if (state_ == State::kReadying) {
    if (words[0] != "readyok") return;
    if (rankBase_ >= 0) return Ready();
    Send(QStringLiteral("position fen ") + kProbeFen);
    Send(QString::fromStdString(UciGoCommand(0, 1, false)));
    state_ = State::kProbing;
    Arm(kStartMillis);
  } else if (words[0] == "bestmove") {
    // Only one numbering makes the general's move legal on the probe's board.
    Grid probe = ReadFen(kProbeFen)->board;
    const std::string said = words.value(1).toStdString();
    for (int base : {0, 1})
      if (const auto m = ReadUciMove(said, base); m && IsLegalMove(probe, *m, true))
        rankBase_ = base;
    if (rankBase_ < 0) return Fail(texts::kEngineNonsense, Excerpt(line.toUtf8()));
    // The probe leaves nothing behind for the first real answer.
    Send("ucinewgame");
    Send("isready");
    state_ = State::kReadying;
    Arm(kStartMillis);
  }
}

void UciEngine::Ready() {
  state_ = State::kIdle;
  Disarm();
  if (pending_) Dispatch();
}

void UciEngine::Dispatch() {
  current_ = std::move(pending_);
  pending_.reset();
  const EnginePosition& position = current_->position;
  board_ = position.Board();
  red_ = position.RedToMove();
  rules_ = position.rules;
  last_ = {};
  reader_.Renew();
  Send(QString::fromStdString(
      UciPositionCommand(position.start, position.blackFirst, position.moves, rankBase_)));
  const EngineLimits& limits = current_->limits;
  const std::optional<ThinkingClock>& clock = limits.clock;
  Send(QString::fromStdString(clock ? UciGoCommand(*clock, readsByoyomi_)
                                    : UciGoCommand(limits.millis, limits.depth, limits.infinite)));
  silenceMillis_ = 0;
  if (clock) {
    // The engine divides its time itself, within the time to its flag; past that and a grace it
    // has been quiet too long.
    const int side = clock->redToMove ? 0 : 1;
    const Millis toFlag =
        TimeToFlag(clock->control.sides[side], clock->clocks[side]) - clock->spent;
    Arm(static_cast<int>(std::clamp<Millis>(toFlag, 1, kLongestWaitMillis)) + kGraceMillis);
  } else if (limits.infinite) {
    Disarm();
  } else if (limits.depth > 0) {
    silenceMillis_ = kDepthSilenceMillis;
    Arm(silenceMillis_);
  } else {
    Arm(std::max(1, limits.millis) + kGraceMillis);
  }
  state_ = State::kSearching;
}

// Only a line with an exact score counts; its variation is cut before its first move that cannot
// be played.
void UciEngine::ReadInfo(const std::string& line) {
  const std::optional<UciInfo> info = ReadUciInfo(line, rankBase_);
  if (!info) return;
  EngineReport report;
  report.depth = info->depth;
  const int sign = red_ ? 1 : -1;
  if (!info->mate)
    report.centipawns = sign * info->score;
  else if (info->score == 0)  // the side to move has been mated
    SetNoMove(report, red_);
  else
    SetMate(report, sign * info->score);
  Grid board = board_;
  bool red = red_;
  for (const Move& m : info->pv) {
    if (!Playable(board, m, red)) break;
    report.pv.push_back(m);
    PlayMove(board, m);
    if (EndAfterMove(board, red).Over()) break;
    red = !red;
  }
  if (report.pv.empty()) return;
  last_ = report;
  if (const auto progress = current_->callbacks.progress) progress(report);
}

void UciEngine::ReadBestMove(std::string_view said) {
  EngineReport report = last_;
  const QString text = QString::fromUtf8(said.data(), static_cast<qsizetype>(said.size()));
  if (UciNoMove(said)) {
    report.pv.clear();
    if (report.mateIn == 0) SetNoMove(report, red_);
  } else {
    const auto m = ReadUciMove(said, rankBase_);
    if (!m) return Fail(texts::kEngineNonsense, Excerpt(("bestmove " + text).toUtf8()));
    if (!Playable(board_, *m, red_)) return Fail(texts::kEngineIllegalMove, text);
    if (report.pv.empty() || report.pv[0] != *m) report.pv = {*m};
  }
  state_ = State::kIdle;
  silenceMillis_ = 0;
  Disarm();
  const auto finished = std::move(current_->callbacks.finished);
  current_.reset();
  if (finished) finished(report);
}

void UciEngine::Exited() {
  if (state_ == State::kDown || process_.state() != QProcess::NotRunning) return;
  // What it said before it went may still finish the answer.
  const QPointer<UciEngine> alive(this);
  ReadLines();
  if (!alive || state_ == State::kDown) return;
  if (state_ == State::kIdle || (state_ == State::kStopping && !pending_)) {
    // Nobody waits for it: the next Go starts it again.
    state_ = State::kDown;
    Disarm();
    return;
  }
  const bool startingUp = state_ == State::kStarting;
  Fail(startingUp && process_.exitStatus() == QProcess::NormalExit ? texts::kEngineNoUci
                                                                   : texts::kEngineCrashed);
}

void UciEngine::TimedOut() {
  // A time-out queued before the watchdog was stopped or set again is stale.
  if (!armed_ || watchdog_.isActive() || state_ == State::kDown) return;
  armed_ = false;
  if (state_ == State::kStopping && !pending_) {
    // It never answered the stop, and nobody waits: it is ended without a word.
    state_ = State::kDown;
    EndProcess(process_, false);
    return;
  }
  Fail(state_ == State::kStarting ? texts::kEngineNoUci : texts::kEngineSilent);
}

void UciEngine::Fail(const char* text, const QString& said) {
  std::function<void(const std::string&)> failed;
  if (current_)
    failed = std::move(current_->callbacks.failed);
  else if (pending_)
    failed = std::move(pending_->callbacks.failed);
  current_.reset();
  pending_.reset();
  state_ = State::kDown;
  silenceMillis_ = 0;
  Disarm();
  EndProcess(process_, false);
  process_.readAllStandardOutput();
  reader_.Clear();
  const std::string message = Message(text, label_, said).toStdString();
  if (failed)
    failed(message);
  else
    failure_ = message;
}

}  // namespace

std::unique_ptr<Engine> MakeUciEngine(const EngineConfig& config) {
  return std::make_unique<UciEngine>(config);
}

}  // namespace sorveta
