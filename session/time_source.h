#pragma once

#include "rules/game_clock.h"

namespace sorveta {

// Where the game reads the time for its clocks: milliseconds since some fixed moment, never
// going back. Tests give one they move by hand, to play whole timed games in no time.
class TimeSource {
 public:
  virtual Millis Now() const = 0;

 protected:
  ~TimeSource() = default;
};

// The machine's steady clock.
TimeSource& SteadyTime();

}  // namespace sorveta
