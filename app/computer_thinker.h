#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

#include "engine/level_search.h"
#include "engine/random.h"
#include "rules/game_state.h"

namespace sorveta {

// Runs the computer's choice of a move on a thread of its own, over a copy of the game, so the
// window goes on painting and answering while a stronger level thinks. The choice comes back on
// the window's thread; stopping drops a choice that has not come back yet.
class ComputerThinker {
 public:
  // Called on the context's thread with what ChooseLevelMove returned and the copy it staged.
  using Done = std::function<void(int result, const GameState& staged)>;

  explicit ComputerThinker(QObject& context) : context_(context) {}
  ~ComputerThinker() { Stop(); }
  ComputerThinker(const ComputerThinker&) = delete;
  ComputerThinker& operator=(const ComputerThinker&) = delete;

  // Stops any choice under way and starts one. `random` must not be used elsewhere until the
  // choice is done or stopped.
  void Start(const GameState& state, RandomSource& random, Level level, Done done);
  // Raises the stop flag, waits for the thread and forgets its choice.
  void Stop();
  bool Running() const { return running_; }

 private:
  QObject& context_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  int generation_ = 0;  // of the latest choice; a choice of an earlier one is dropped
  bool running_ = false;
};

}  // namespace sorveta
