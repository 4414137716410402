#pragma once

#include <random>

namespace sorveta {

// Where the computer's random choices come from; tests inject their own draws.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A non-negative draw, like rand().
  virtual int Next() = 0;
};

// The window's generator: evenly spread, seeded once from the clock.
class ClockRandom final : public RandomSource {
 public:
  void Seed(unsigned seed) { engine_.seed(seed); }
  int Next() override { return static_cast<int>(engine_() >> 1); }

 private:
  std::mt19937 engine_;
};

// Seeds the generator with the calendar time in seconds.
void SeedRandom(ClockRandom& random);

// 0 without drawing for n == 0; else the next draw modulo n.
int RandomBelow(RandomSource& random, int n);

}  // namespace sorveta
