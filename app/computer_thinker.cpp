/*
 * Runs one search at a time on a worker thread and hands its result back through the context's
 * event queue, with a generation number telling a current result from a dropped one.
 */
#include "app/computer_thinker.h"

#include <QMetaObject>

namespace sorveta {

void ComputerThinker::Start(const GameState& state, RandomSource& random, Level level,
                            Done done) {
  Stop();
  stop_ = false;
  running_ = true;
  const int generation = ++generation_;
  thread_ = std::thread([this, generation, level, &random, copy = state,
                         done = std::move(done)]() mutable {
    const int result = ChooseLevelMove(copy, random, level, stop_, LevelLimits(level, true));
    QMetaObject::invokeMethod(
        &context_,
        [this, generation, result, copy = std::move(copy), done = std::move(done)] {
          // Stop may come after this call was queued; it raised the generation, so the late result
          // ends here.
          if (generation != generation_) return;
          thread_.join();
          running_ = false;
          done(result, copy);
        },
        Qt::QueuedConnection);
  });
}

void ComputerThinker::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  running_ = false;
  ++generation_;
}

}  // namespace sorveta
