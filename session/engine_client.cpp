#include "session/engine_client.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

#include "engine/movegen.h"
#include "engine/random.h"
#include "record/fen.h"
#include "record/game_record.h"
#include "rules/position_checks.h"
#include "session/engine_texts.h"
#include "session/texts.h"

namespace sorveta {

Grid EnginePosition::Board() const {
  Grid board = start;
  for (const HalfMove& m : moves) {
    board[m.toFile][m.toRank] = board[m.fromFile][m.fromRank];
    board[m.fromFile][m.fromRank] = kEmpty;
  }
  return board;
}

namespace {

// A mate's place on the centipawn scale, so that a line of figures still orders it first.
constexpr int kMateCentipawns = 30000;

void SetMate(EngineReport& report, int mateIn) {
  report.mateIn = mateIn;
  report.centipawns = mateIn > 0 ? kMateCentipawns - mateIn : -kMateCentipawns - mateIn;
}

// The side to move has no move: the other side has won.
void SetNoMove(EngineReport& report, bool redToMove) { SetMate(report, redToMove ? -1 : 1); }

HalfMove ToHalfMove(const Move& m) { return {m.fromFile, m.fromRank, m.toFile, m.toRank}; }

void Play(Grid& board, const HalfMove& m) {
  board[m.toFile][m.toRank] = board[m.fromFile][m.fromRank];
  board[m.fromFile][m.fromRank] = kEmpty;
}

// ---------------------------------------------------------------------------------------------
// Our own search.

// 入門's own search reports nothing, so its engine is LevelSearch with a quarter of 初級's budget.
SearchLimits BuiltInLimits(Level level, const EngineLimits& asked) {
  SearchLimits limits = LevelLimits(level, true);
  if (level == Level::kNovice) {
    limits.nodes = 1000;
    limits.noise = 30;
  }
  if (asked.infinite) {
    limits.nodes = 0;
    limits.millis = 0;
    limits.depth = 0;
  } else if (asked.depth > 0) {
    limits.depth = asked.depth;
    limits.millis = 0;
  } else {
    limits.millis = std::max(1, asked.millis);
  }
  return limits;
}

// The moves the level weighs, as ChooseLevelMove does: the taking of the enemy general alone
// when there is one, else the moves that neither face the generals nor bring back a point the
// mover left with one of its last two moves. All of them when that leaves none, so that a side
// with a move always names one.
MoveList RootMoves(const EnginePosition& position, const Grid& board, bool red) {
  MoveList all;
  GenerateMoves(board, red, all);
  const int enemyGeneral = red ? kBlackGeneral : kRedGeneral;
  for (int i = 0; i < all.size; ++i)
    if (board[all.moves[i].toFile][all.moves[i].toRank] == enemyGeneral) {
      MoveList taking;
      taking.moves[taking.size++] = all.moves[i];
      return taking;
    }
  const int n = static_cast<int>(position.moves.size());
  Grid history1{};
  Grid history2{};
  Grid walk = position.start;
  for (int k = 0; k < n; ++k) {
    if (k == n - 3) history2 = walk;
    if (k == n - 1) history1 = walk;
    Play(walk, position.moves[k]);
  }
  MoveList root;
  Grid scratch = board;
  for (int i = 0; i < all.size; ++i) {
    const Move& m = all.moves[i];
    if (IsAcceptableMove(scratch, history1, history2, m.fromFile, m.fromRank, m.toFile, m.toRank))
      root.moves[root.size++] = m;
  }
  return root.size > 0 ? root : all;
}

// A search's score for the side to move, as a report gives it. Mates count moves as players
// do: the move after which the other side has no escape is mate in one.
void SetScore(EngineReport& report, int score, bool redToMove) {
  const int sign = redToMove ? 1 : -1;
  if (score > kMateScoreBound)
    SetMate(report, sign * std::max(1, (kMateScore - score + 1) / 2));
  else if (score < -kMateScoreBound)
    SetMate(report, -sign * std::max(1, (kMateScore + score) / 2));
  else
    report.centipawns = sign * score;
}

class BuiltInEngine final : public Engine {
  Q_OBJECT

 public:
  explicit BuiltInEngine(Level level) : level_(level) { SeedRandom(random_); }
  ~BuiltInEngine() override { Stop(); }

  std::string Name() const override { return texts::kLevelNames[static_cast<int>(level_)]; }
  void Go(const EnginePosition& position, const EngineLimits& limits,
          EngineCallbacks callbacks) override;
  void Stop() override;
  bool Busy() const override { return running_; }

 private:
  struct Handed {
    int generation;
    bool last;
    EngineReport report;
  };

  // On the search thread: leaves a report for this object's thread.
  void Hand(int generation, bool last, EngineReport report);
  // Takes the reports the thread left, on this object's thread.
  Q_INVOKABLE void TakeReports();

  Level level_;
  ClockRandom random_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  int generation_ = 0;  // of the latest Go; reports of an earlier one are dropped
  bool running_ = false;
  EngineCallbacks callbacks_;
  // Reports pass under a lock of our own, as ComputerThinker's choice does.
  std::mutex mutex_;
  std::vector<Handed> handed_;
  bool posted_ = false;  // a TakeReports call is on its way
};

void BuiltInEngine::Go(const EnginePosition& position, const EngineLimits& limits,
                       EngineCallbacks callbacks) {
  Stop();
  stop_ = false;
  running_ = true;
  callbacks_ = std::move(callbacks);
  const int generation = ++generation_;
  const Grid board = position.Board();
  const bool red = position.RedToMove();
  const MoveList root = RootMoves(position, board, red);
  const SearchLimits search = BuiltInLimits(level_, limits);
  std::vector<int> bonus(std::max(root.size, 1), 0);
  if (search.noise > 0 && root.size > 1)
    for (int i = 0; i < root.size; ++i) bonus[i] = RandomBelow(random_, search.noise + 1);

  thread_ = std::thread([this, generation, board, red, root, bonus, search] {
    LevelSearch level(board, red, stop_, search);
    // The bonus the level gave a move is no part of what the position is worth.
    auto report = [&](const SearchResult& result) {
      EngineReport out;
      out.depth = result.depth;
      const int i =
          static_cast<int>(std::find(root.moves, root.moves + root.size, result.move) - root.moves);
      SetScore(out, result.score - (i < root.size ? bonus[i] : 0), red);
      for (const Move& m : level.PrincipalVariation(result.move, std::min(32, result.depth + 8)))
        out.pv.push_back(ToHalfMove(m));
      if (out.pv.empty()) out.pv.push_back(ToHalfMove(result.move));
      return out;
    };
    EngineReport last;
    if (root.size == 0) {
      SetNoMove(last, red);
    } else {
      const SearchResult result = level.Run(root, bonus.data(), [&](const SearchResult& done) {
        Hand(generation, false, report(done));
      });
      last = report(result);
    }
    Hand(generation, true, std::move(last));
  });
}

void BuiltInEngine::Hand(int generation, bool last, EngineReport report) {
  bool post;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    handed_.push_back({generation, last, std::move(report)});
    post = !posted_;
    posted_ = true;
  }
  // Called by name, so the queued call carries nothing the thread made.
  if (post) QMetaObject::invokeMethod(this, "TakeReports", Qt::QueuedConnection);
}

void BuiltInEngine::TakeReports() {
  std::vector<Handed> handed;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    handed.swap(handed_);
    posted_ = false;
  }
  // A callback may stop, start again or destroy this engine.
  const QPointer<BuiltInEngine> alive(this);
  for (Handed& h : handed) {
    if (!alive) return;
    if (h.generation != generation_) continue;
    if (h.last) {
      thread_.join();
      running_ = false;
      const auto finished = std::move(callbacks_.finished);
      callbacks_ = {};
      if (finished) finished(h.report);
    } else if (callbacks_.progress) {
      const auto progress = callbacks_.progress;
      progress(h.report);
    }
  }
}

void BuiltInEngine::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  running_ = false;
  ++generation_;
  callbacks_ = {};
  const std::lock_guard<std::mutex> lock(mutex_);
  handed_.clear();
}

// ---------------------------------------------------------------------------------------------
// An outside engine over UCI.

// How long an engine may keep us waiting. Its uciok gets kUciMillis (an engine answers `uci` before
// it loads anything; a program that does not is no engine); each later step of the start-up
// (readyok, the rank probe, which may wait for a network to load) kStartMillis; a timed answer its
// time and kGraceMillis; an answer to a depth kDepthSilenceMillis without a line, however long it
// takes in all; the bestmove a stop asks for kStopMillis. An answer without limits is waited for
// until it is stopped.
constexpr int kUciMillis = 5000;
constexpr int kStartMillis = 20000;
constexpr int kGraceMillis = 5000;
constexpr int kDepthSilenceMillis = 60000;
constexpr int kStopMillis = 5000;
// After `quit`, the engine gets this long before it is killed.
constexpr int kQuitMillis = 1000;
constexpr int kKillMillis = 5000;

// Red's general alone on its back rank: the rank of any move it makes tells how the engine
// counts ranks (from 0 in ICCS, from 1 in others).
constexpr char kProbeFen[] = "3k5/9/9/9/9/9/9/9/9/4K4 w - - 0 1";

// A move as the engine writes it: files a..i from red's left, ranks from red's side counted from
// `base`.
std::string EngineMoveText(const HalfMove& m, int base) {
  std::string text;
  for (auto [file, rank] : {std::pair{m.fromFile, m.fromRank}, std::pair{m.toFile, m.toRank}}) {
    text += static_cast<char>('a' + file - 1);
    text += std::to_string(kRanks - rank + base);
  }
  return text;
}

std::optional<HalfMove> ReadEngineMove(std::string_view text, int base) {
  std::size_t at = 0;
  auto point = [&](std::int8_t& file, std::int8_t& rank) {
    if (at >= text.size()) return false;
    const char letter = static_cast<char>(text[at] | 0x20);
    if (letter < 'a' || letter > 'i') return false;
    file = letter - 'a' + 1;
    int number = 0;
    const std::size_t digits = ++at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digits < 2; ++at)
      number = number * 10 + (text[at] - '0');
    number -= base;
    if (at == digits || number < 0 || number >= kRanks) return false;
    rank = kRanks - number;
    return true;
  };
  HalfMove m;
  if (!point(m.fromFile, m.fromRank) || !point(m.toFile, m.toRank) || at != text.size())
    return std::nullopt;
  return m;
}

QString Message(const char* text, const QString& name, const QString& said = {}) {
  QString message = QString::fromUtf8(text).arg(name);
  return said.isEmpty() ? message : message.arg(said);
}

// The engine is started with the directory it lies in as its working directory (engines look
// for their networks there), its errors thrown away, and on Linux it dies with us.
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

// Ends the process: politely with `quit` when asked, else at once.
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

// The start of what an engine said, for a message: printable and short.
QString Excerpt(QByteArrayView said) {
  constexpr qsizetype kShown = 24;
  QString text = QString::fromUtf8(said.first(std::min<qsizetype>(said.size(), 4 * kShown)));
  for (QChar& c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u' ';
  text = text.trimmed();
  return text.size() > kShown || said.size() > 4 * kShown ? text.left(kShown) + u'…' : text;
}

// An engine's output in lines, within the bounds above.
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
  void ReadInfo(const QStringList& words);
  void ReadBestMove(const QString& said);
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
  LineReader reader_;
  std::optional<Request> pending_;      // waits for the start-up or a stop
  std::optional<Request> current_;      // the answer under way
  std::optional<std::string> failure_;  // of a start-up nobody waited for, for the next Go
  Grid board_{};
  bool red_ = true;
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
  offersVariant_ = offersXiangqi_ = false;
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
    case State::kSearching:
      if (words[0] == "info") ReadInfo(words);
      if (words[0] == "bestmove") ReadBestMove(words.value(1));
      return;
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
    Send("go depth 1");
    state_ = State::kProbing;
    Arm(kStartMillis);
  } else if (words[0] == "bestmove") {
    // Only one numbering makes the general's move legal on the probe's board.
    Grid probe = ReadFen(kProbeFen)->board;
    const std::string said = words.value(1).toStdString();
    for (int base : {0, 1})
      if (const auto m = ReadEngineMove(said, base); m && IsLegalMove(probe, *m, true))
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
  last_ = {};
  reader_.Renew();
  std::string line = "position fen " + WriteFen(position.start, position.blackFirst);
  if (!position.moves.empty()) {
    line += " moves";
    for (const HalfMove& m : position.moves) line += ' ' + EngineMoveText(m, rankBase_);
  }
  Send(QString::fromStdString(line));
  const EngineLimits& limits = current_->limits;
  silenceMillis_ = 0;
  if (limits.infinite) {
    Send("go infinite");
    Disarm();
  } else if (limits.depth > 0) {
    Send(QStringLiteral("go depth %1").arg(limits.depth));
    silenceMillis_ = kDepthSilenceMillis;
    Arm(silenceMillis_);
  } else {
    const int millis = std::max(1, limits.millis);
    Send(QStringLiteral("go movetime %1").arg(millis));
    Arm(millis + kGraceMillis);
  }
  state_ = State::kSearching;
}

// `info ... depth D ... score cp X | mate M ... pv ...`: only exact scores of the first line with
// a principal variation count; the variation is cut before its first move that cannot be played.
void UciEngine::ReadInfo(const QStringList& words) {
  EngineReport report;
  bool scored = false;
  int pvAt = -1;
  for (qsizetype i = 1; i < words.size() && pvAt < 0; ++i) {
    const QString& word = words[i];
    const QString next = words.value(i + 1);
    if (word == "string") return;
    if (word == "lowerbound" || word == "upperbound") return;
    if (word == "multipv" && next != "1") return;
    if (word == "depth") {
      report.depth = next.toInt();
    } else if (word == "score" && i + 2 < words.size()) {
      bool number = false;
      const int value = words[i + 2].toInt(&number);
      if (!number) return;
      const int sign = red_ ? 1 : -1;
      if (next == "cp") {
        report.centipawns = sign * value;
      } else if (next == "mate") {
        // Mate 0: the side to move has been mated.
        if (value == 0)
          SetNoMove(report, red_);
        else
          SetMate(report, sign * value);
      } else {
        return;
      }
      scored = true;
      i += 2;
    } else if (word == "pv") {
      pvAt = static_cast<int>(i) + 1;
    }
  }
  if (!scored || pvAt < 0) return;
  Grid board = board_;
  bool red = red_;
  for (qsizetype i = pvAt; i < words.size(); ++i) {
    const auto m = ReadEngineMove(words[i].toStdString(), rankBase_);
    if (!m || !IsLegalMove(board, *m, red)) break;
    report.pv.push_back(*m);
    Play(board, *m);
    red = !red;
    if (CheckGenerals(board) != kPlayOn) break;
  }
  if (report.pv.empty()) return;
  last_ = report;
  if (const auto progress = current_->callbacks.progress) progress(report);
}

void UciEngine::ReadBestMove(const QString& said) {
  EngineReport report = last_;
  if (said == "(none)" || said == "0000") {
    report.pv.clear();
    if (report.mateIn == 0) SetNoMove(report, red_);
  } else {
    const auto m = ReadEngineMove(said.toStdString(), rankBase_);
    if (!m) return Fail(texts::kEngineNonsense, Excerpt(("bestmove " + said).toUtf8()));
    if (!IsLegalMove(board_, *m, red_)) return Fail(texts::kEngineIllegalMove, said);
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

// ---------------------------------------------------------------------------------------------
// Asking an engine its name.

class EngineProbe final : public QObject {
 public:
  using Done = std::function<void(const QString& name, const QString& error)>;
  EngineProbe(const QString& path, Done done);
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
  const Done done = std::move(done_);
  done_ = nullptr;
  done(name, error ? Message(error, label_, said) : QString());
}

}  // namespace

std::unique_ptr<Engine> MakeBuiltInEngine(Level level) {
  return std::make_unique<BuiltInEngine>(level);
}

std::unique_ptr<Engine> MakeUciEngine(const EngineConfig& config) {
  return std::make_unique<UciEngine>(config);
}

std::vector<EngineConfig> FindInstalledEngines() {
  std::vector<EngineConfig> found;
  std::set<QString> seen;
  for (const QString& program : {QStringLiteral("fairy-stockfish"), QStringLiteral("pikafish")}) {
    for (const QString& path : {QStandardPaths::findExecutable(program),
                                QStandardPaths::findExecutable(program, {"/usr/games"})}) {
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

#include "engine_client.moc"
