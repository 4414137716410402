#include <QTimer>
#include <chrono>

#include "session/game_session.h"

// The players' clocks: the time control chosen, the clock of the side to move, the pause.
namespace sorveta {

TimeSource& SteadyTime() {
  struct Steady final : TimeSource {
    Millis Now() const override {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
          .count();
    }
  };
  static Steady steady;
  return steady;
}

void GameSession::ChooseTimeControl(const std::optional<TimeControl>& control) {
  conditions_.timeControl = control;
}

std::optional<ClockView> GameSession::Clocks() const { return std::nullopt; }

void GameSession::ClockTick() {}

bool GameSession::PauseOpen() const { return false; }

void GameSession::SetPaused(bool paused) { paused_ = paused; }

}  // namespace sorveta
