/*
 * Seeds the clock generator and folds draws below n: 7 becomes 1 for n = 6.
 */
#include "engine/random.h"

#include <ctime>

namespace sorveta {

void SeedRandom(ClockRandom& random) { random.Seed(static_cast<unsigned>(std::time(nullptr))); }

int RandomBelow(RandomSource& random, int n) {
  if (n == 0) return 0;
  return random.Next() % n;
}

}  // namespace sorveta
