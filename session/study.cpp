/*
 * Puts the session's position to an engine for two uses, a single hint and a running analysis
 * line. Ask is the one way to the engine, and it numbers each question in asks_, so that an answer
 * to an older one can be told apart and dropped. Follow compares the session's position with the
 * one last asked about and asks again when they differ. Results leave through onHint, onLine and
 * onFailed, and a failed outside engine gives way to the built-in one.
 */
#include "session/study.h"

#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "record/game_record.h"
#include "session/game_session.h"
#include "session/texts.h"

namespace sorveta {
namespace {

// "+0.35" from red's side, or who mates in how many moves.
std::string VerdictText(const EngineReport& report) {
  // Zero means no mate was found; otherwise the sign names the side that mates and the size gives
  // the moves.
  if (report.mateIn != 0)
    return std::string(report.mateIn > 0 ? texts::kRedMates : texts::kBlackMates) +
           std::to_string(std::abs(report.mateIn)) + texts::kMateMoves;
  char text[32];
  // Dividing by 100.0 keeps the fraction: 35 gives "+0.35" and -120 gives "-1.20".
  std::snprintf(text, sizeof text, "%+.2f", report.centipawns / 100.0);
  return text;
}

constexpr char kGap[] = "\u3000";  // a full-width blank between the parts of the line

}  // namespace

std::string MoveWords(const Grid& board, const Move& move, bool bookNotation) {
  const std::string line = RecordLine(board, move, 0,
                                      bookNotation ? RecordNotation::kBook : RecordNotation::kScreen);
  // Only what follows the first colon is the move itself; a line without one is returned whole.
  const std::size_t colon = line.find(':');
  return colon == std::string::npos ? line : line.substr(colon + 1);
}

std::string AnalysisLineText(const EnginePosition& position, const EngineReport& report,
                             bool bookNotation) {
  std::string text = VerdictText(report) + kGap + texts::kAnalysisDepth +
                     std::to_string(report.depth);
  // The line is played out on a copy, because each move is worded from the board as it stands just
  // before it.
  Grid board = position.Board();
  const char* separator = kGap;
  for (const Move& m : report.pv) {
    text += separator + MoveWords(board, m, bookNotation);
    separator = " ";
    PlayMove(board, m);
  }
  return text;
}

Study::Study(const GameSession& session) : session_(session) {}

Study::~Study() = default;

void Study::SetEngine(const std::optional<EngineConfig>& config) {
  // The same choice is passed over only while its engine exists; otherwise it goes through and any
  // open question is asked again.
  if (config == config_ && engine_) return;
  config_ = config;
  engine_.reset();
  ++asks_;
  asked_.reset();
  if (hintPending_ || analysing_) Ask();
}

std::string Study::EngineName() const {
  // This name stands for the engine that engine() builds at Level::kAdvanced, so the two must
  // change together.
  return config_ ? config_->name.toStdString() : texts::kLevelNames[3];
}

Engine& Study::engine() {
  // Made at the first question, and made anew after SetEngine or Failed has dropped the old one.
  if (!engine_) engine_ = config_ ? MakeUciEngine(*config_) : MakeBuiltInEngine(Level::kAdvanced);
  return *engine_;
}

void Study::Hint() {
  hintPending_ = true;
  asked_.reset();
  Ask();
}

void Study::SetAnalysing(bool on) {
  if (on == analysing_) return;
  analysing_ = on;
  if (on) {
    asked_.reset();
    Ask();
    return;
  }
  // With a hint still pending the engine goes on for its sake, and the progress callback stays
  // silent because analysing_ is off.
  if (!hintPending_ && engine_) {
    engine_->Stop();
    ++asks_;
    asked_.reset();
  }
}

void Study::Follow() {
  const EnginePosition now = session_.PositionForEngine();
  // A hint belongs to one position only; the null move tells the listener to take it away.
  if (hinted_ && *hinted_ != now) {
    hinted_.reset();
    if (onHint) onHint(nullptr, {});
  }
  if (asked_ && *asked_ == now) return;
  if (hintPending_ && asked_) {
    // The position changed before the hint came: it is of no use any more.
    hintPending_ = false;
  }
  if (analysing_ || hintPending_) Ask();
}

// analysing_ stays as it is, so with asked_ empty the next Follow takes the analysis up again.
void Study::Stop() {
  if (engine_) engine_->Stop();
  ++asks_;
  hintPending_ = false;
  asked_.reset();
}

void Study::Ask() {
  // Nothing is asked about a position being set up or a game waiting for its start.
  if (session_.InSetup()) {
    if (engine_) engine_->Stop();
    ++asks_;
    asked_.reset();
    hintPending_ = false;
    return;
  }
  const EnginePosition position = session_.PositionForEngine();
  asked_ = position;
  const int ask = ++asks_;
  const bool hint = hintPending_;
  EngineLimits limits;
  // A hint needs an end, since it is given only by finished: an outside engine gets its configured
  // limits, the built-in one the defaults. Analysis alone runs without limit. When both are wanted
  // the hint's question goes first, and its progress still feeds the line.
  if (hint && config_) limits = LimitsOf(*config_);
  limits.infinite = !hint;
  const bool book = session_.notation() == RecordNotation::kBook;
  EngineCallbacks callbacks;
  callbacks.progress = [this, ask, position, book](const EngineReport& report) {
    if (ask != asks_ || !analysing_) return;
    lastLine_ = Line{position, report};
    if (onLine) onLine(AnalysisLineText(position, report, book));
  };
  callbacks.finished = [this, ask, position, book, hint](const EngineReport& report) {
    if (ask != asks_) return;
    if (analysing_) lastLine_ = Line{position, report};
    if (analysing_ && onLine) onLine(AnalysisLineText(position, report, book));
    if (!hint) return;
    hintPending_ = false;
    if (!report.pv.empty()) {
      hinted_ = position;
      const Move best = report.pv.front();
      if (onHint) onHint(&best, MoveWords(position.Board(), best, book));
    }
    // The line carries on after the hint, from the next turn of the event loop: this call
    // still belongs to the engine's answer.
    if (analysing_)
      QTimer::singleShot(0, this, [this, ask] {
        // Checked again because a new question, a stop or another hint may have come before this
        // turn of the loop.
        if (ask == asks_ && analysing_ && !hintPending_) {
          asked_.reset();
          Ask();
        }
      });
  };
  callbacks.failed = [this, ask](const std::string& message) {
    // Put off to the next turn of the event loop, because Failed destroys the engine that is
    // making this call.
    QTimer::singleShot(0, this, [this, ask, message] {
      if (ask == asks_) Failed(message);
    });
  };
  engine().Go(position, limits, std::move(callbacks));
}

void Study::Failed(const std::string& message) {
  const bool outside = config_.has_value();
  engine_.reset();
  config_.reset();
  ++asks_;
  asked_.reset();
  // Only an outside engine's failure is asked again, now of the built-in one; retrying the
  // built-in engine after its own failure could go round without end.
  const bool retry = outside && (hintPending_ || analysing_);
  if (onFailed) onFailed(message + (outside ? texts::kAnalysisFallback : ""));
  if (retry) Ask();
  else hintPending_ = false;
}

}  // namespace sorveta
