#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/level_search.h"
#include "engine/random.h"
#include "session/engine_client.h"

namespace sorveta {

// The computer's side of the game: the level, or an outside engine in its place, and the level
// again when the engine fails. It answers with the move it chose, or with none when the side has
// no playable move and resigns.
class Opponent final : public QObject {
 public:
  using Answer = std::function<void(std::optional<Move> move)>;
  // Told when the engine failed: the message for the player. The level has taken the engine's
  // place, and the question asked is dropped.
  using Failure = std::function<void(const std::string& message)>;

  // `random` serves the level and must outlive the opponent.
  Opponent(RandomSource& random, Failure failed);
  ~Opponent() override;

  Level level() const { return level_; }
  void SetLevel(Level level);
  const std::optional<EngineConfig>& engine() const { return engineConfig_; }
  // An outside engine plays in place of the level; nullopt: the level again. A fresh engine of
  // the choice starts at once, during the player's turn, so that the computer's turn does not
  // wait for it.
  void SetEngine(const std::optional<EngineConfig>& config);
  // A fresh engine of the choice, as a new game begins.
  void Renew();

  // The computer's move in `position`, the mover's last two positions in `position.history`.
  // 入門 answers before Ask returns; the others later, on this thread. A new question or Stop
  // drops the one under way.
  // On the clock, the level and the engine think within it; 入門 plays as it always has.
  void Ask(const EnginePosition& position, Answer answer,
           const std::optional<ThinkingClock>& clock = std::nullopt);
  void Stop();
  // A question under way, or a failure about to be told: the turn is the computer's still.
  bool Busy() const;

 private:
  void Failed(int ask, const std::string& message);

  RandomSource& random_;
  Failure failed_;
  Level level_ = Level::kNovice;
  std::optional<EngineConfig> engineConfig_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Engine> levelPlayer_;
  int asks_ = 0;         // counts the questions, so a failure told late knows its question
  int failingAsk_ = -1;  // the question whose failure is about to be told
};

}  // namespace sorveta
