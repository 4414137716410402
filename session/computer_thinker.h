#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/level_search.h"
#include "engine/random.h"
#include "rules/game_state.h"

namespace sorveta {

// Runs the computer's choice of a move on a thread of its own, over a copy of the game, so the
// window goes on painting and answering while a stronger level thinks. The choice comes back on
// the thread this object lives on (the session's); stopping drops a choice that has not come back
// yet.
class ComputerThinker final : public QObject {
  Q_OBJECT

 public:
  // Called with what ChooseLevelMove returned and the copy it staged.
  using Done = std::function<void(int result, const GameState& staged)>;

  ComputerThinker() = default;
  ~ComputerThinker() override { Stop(); }

  // Stops any choice under way and starts one. `random` must not be used elsewhere until the
  // choice is done or stopped.
  void Start(const GameState& state, RandomSource& random, Level level, Done done);
  // Raises the stop flag, waits for the thread and forgets its choice.
  void Stop();
  bool Running() const { return running_; }

 private:
  struct Choice {
    int generation;
    int result;
    GameState staged;
  };

  // Takes the choice the thread left, on this object's thread.
  Q_INVOKABLE void TakeChoice();

  std::thread thread_;
  std::atomic<bool> stop_{false};
  int generation_ = 0;  // of the latest choice; a choice of an earlier one is dropped
  bool running_ = false;
  Done done_;
  // The choice passes under a lock of our own, not inside Qt's queued call, so that what the
  // thread wrote is plainly seen (by ThreadSanitizer too) before the session reads it.
  std::mutex mutex_;
  std::optional<Choice> choice_;
};

}  // namespace sorveta
