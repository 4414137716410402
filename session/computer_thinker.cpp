#include "session/computer_thinker.h"

#include <QMetaObject>

namespace sorveta {

void ComputerThinker::Start(const GameState& state, RandomSource& random, Level level, Done done) {
  Stop();
  stop_ = false;
  running_ = true;
  done_ = std::move(done);
  const int generation = ++generation_;
  thread_ = std::thread([this, generation, level, &random, copy = state]() mutable {
    const int result = ChooseLevelMove(copy, random, level, stop_, LevelLimits(level, true));
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      choice_ = Choice{generation, result, std::move(copy)};
    }
    // Called by name, so the queued call carries nothing the thread made.
    QMetaObject::invokeMethod(this, "TakeChoice", Qt::QueuedConnection);
  });
}

void ComputerThinker::TakeChoice() {
  std::optional<Choice> choice;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    choice.swap(choice_);
  }
  if (!choice || choice->generation != generation_) return;
  thread_.join();
  running_ = false;
  // The handler may start the next choice, which sets done_ anew.
  const Done done = std::move(done_);
  done(choice->result, choice->staged);
}

void ComputerThinker::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  running_ = false;
  ++generation_;
  const std::lock_guard<std::mutex> lock(mutex_);
  choice_.reset();
}

}  // namespace sorveta
