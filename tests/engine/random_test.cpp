/*
 * Checks how raw draws become bounded numbers, how evenly ClockRandom spreads its draws, and that
 * SeedRandom seeds from the clock. The first test scripts the draws; the other two run the real
 * generator.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/engine/scripted_random.h"

namespace sorveta {
namespace {

TEST(RandomBelow, ZeroDrawsNothingOtherwiseTakesTheDrawModuloN) {
  testing::ScriptedRandom random({13, 13, 7, 6 * 1000 + 5, 2147483647});
  EXPECT_EQ(RandomBelow(random, 0), 0);
  EXPECT_EQ(random.Remaining(), 5);
  // 13 % 6 is 1. The bound of 1 below still uses up the second 13, then 7 % 2 is 1 and 6005 % 6 is
  // 5.
  EXPECT_EQ(RandomBelow(random, 6), 1);
  EXPECT_EQ(RandomBelow(random, 1), 0);
  EXPECT_EQ(RandomBelow(random, 2), 1);
  EXPECT_EQ(RandomBelow(random, 6), 5);
  EXPECT_EQ(RandomBelow(random, 2), 1);
  EXPECT_EQ(random.Remaining(), 0);
}

TEST(ClockRandom, DrawsAreNonNegativeAndEvenlySpread) {
  ClockRandom random;
  random.Seed(12345);
  int sixths[6] = {};
  int halves[2] = {};
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) {
    const int draw = random.Next();
    // A negative draw must stop the test here, as its remainder could index before the arrays.
    ASSERT_GE(draw, 0);
    ++sixths[draw % 6];
    ++halves[draw % 2];
  }
  // Allows 10000 ± 500 for each remainder by six, and 30000 ± 600 for each by two.
  for (int n : sixths) EXPECT_NEAR(n, kDraws / 6, kDraws / 6 / 20);
  for (int n : halves) EXPECT_NEAR(n, kDraws / 2, kDraws / 2 / 50);
}

TEST(SeedRandom, SeedsWithTheCalendarTimeInSeconds) {
  // Retried in the rare case that the second changes between the two readings of the clock.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::time_t before = std::time(nullptr);
    ClockRandom seeded;
    SeedRandom(seeded);
    // Equal readings on both sides of SeedRandom mean it ran within that second, so before is the
    // expected seed.
    if (std::time(nullptr) != before) continue;
    ClockRandom expected;
    expected.Seed(static_cast<unsigned>(before));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(seeded.Next(), expected.Next());
    return;
  }
  FAIL() << "the clock kept changing";
}

}  // namespace
}  // namespace sorveta
