#include "session/opponent.h"

#include <QTimer>

#include "engine/level_search.h"
#include "rules/legality.h"
#include "record/game_record.h"
#include "session/texts.h"

namespace sorveta {

Opponent::Opponent(RandomSource& random, Failure failed)
    : random_(random), failed_(std::move(failed)), levelPlayer_(MakeLevelPlayer(level_, random)) {}

// The engines stop their threads and processes as they go.
Opponent::~Opponent() = default;

void Opponent::SetLevel(Level level) {
  if (level == level_) return;
  level_ = level;
  levelPlayer_ = MakeLevelPlayer(level_, random_);
}

void Opponent::SetEngine(const std::optional<EngineConfig>& config) {
  engineConfig_ = config;
  Renew();
}

void Opponent::Renew() {
  ++asks_;
  engine_ = engineConfig_ ? MakeUciEngine(*engineConfig_) : nullptr;
  if (engine_) engine_->Prepare();
}

bool Opponent::Busy() const {
  return levelPlayer_->Busy() || (engine_ && engine_->Busy()) || failingAsk_ == asks_;
}

void Opponent::Stop() {
  levelPlayer_->Stop();
  if (engine_) engine_->Stop();
  ++asks_;
}

void Opponent::Ask(const EnginePosition& position, Answer answer,
                   const std::optional<ThinkingClock>& clock) {
  Stop();
  const int ask = asks_;
  EngineCallbacks callbacks;
  if (!engine_) {
    callbacks.finished = [answer](const EngineReport& report) {
      answer(report.pv.empty() ? std::nullopt : std::optional<Move>(report.pv.front()));
    };
    EngineLimits limits;
    limits.clock = clock;
    levelPlayer_->Go(position, limits, std::move(callbacks));
    return;
  }
  // A general in reach is taken at once, as the levels take it: the game ends there, and no
  // engine is asked about a position its rules do not allow.
  const Grid board = position.Board();
  if (const std::optional<Move> taking = GeneralCapture(board, position.RedToMove())) {
    answer(Move{taking->fromFile, taking->fromRank, taking->toFile, taking->toRank});
    return;
  }
  const bool red = position.RedToMove();
  callbacks.finished = [this, ask, answer, board, red](const EngineReport& report) {
    if (ask != asks_) return;
    if (report.pv.empty()) {
      answer(std::nullopt);
      return;
    }
    const Move m = report.pv.front();
    if (!IsLegalMove(board, m, red)) {
      Failed(ask, QString::fromUtf8(texts::kEngineIllegalMove)
                      .arg(engineConfig_->name, QString::fromStdString(IccsText(m)))
                      .toStdString());
      return;
    }
    answer(m);
  };
  callbacks.failed = [this, ask](const std::string& message) { Failed(ask, message); };
  // On the clock the engine's own time per move or depth gives way to the clock.
  EngineLimits limits = LimitsOf(*engineConfig_);
  limits.clock = clock;
  engine_->Go(position, limits, std::move(callbacks));
}

// Told after the engine's own call has returned, since telling it replaces the engine.
void Opponent::Failed(int ask, const std::string& message) {
  failingAsk_ = ask;
  QTimer::singleShot(0, this, [this, ask, message] {
    if (ask != asks_) return;
    ++asks_;
    engineConfig_.reset();
    engine_.reset();
    failed_(message + texts::kEngineFallback);
  });
}

}  // namespace sorveta
