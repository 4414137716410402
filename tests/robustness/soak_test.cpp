#include "tests/robustness/soak.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "tests/support/scale.h"

namespace sorveta::testing {
namespace {

// The games of a run are the first of the seed's, so a share plays a fixed slice of them.
int Games() { return Scaled(30, "games"); }
// Far beyond any game a random red player survives.
constexpr int kPlyBound = 600;

void Report(const std::map<std::string, int>& outcomes) {
  for (const auto& [outcome, count] : outcomes) std::cout << count << " × " << outcome << "\n";
}

TEST(Soak, EveryGameAgainstARandomRedPlayerEndsInOneOfTheFiveWays) {
  Soak soak(20261215, RedPlayer::kRandom);
  std::map<std::string, int> outcomes;
  const int games = Games();
  for (int i = 0; i < games; ++i) {
    const SoakGame game = soak.PlayGame(i, kPlyBound);
    ASSERT_EQ(game.failure, "") << "game " << i << " (" << game.conditions << ")";
    ASSERT_TRUE(IsOutcome(game.outcome)) << "game " << i << " (" << game.conditions << ") made "
                                         << game.plies << " half-moves without an end";
    ++outcomes[game.outcome];
  }
  Report(outcomes);
}

// A red player that never leaves its general to be taken at once makes long games; the rules have
// no draw, and the computer, which counts material only, can chase a lone general for ever, so a
// game may be cut off at the bound. The window's rules hold all the way.
TEST(Soak, LongGamesAgainstACarefulRedPlayerKeepEveryRule) {
  Soak soak(20261215, RedPlayer::kCareful);
  std::map<std::string, int> outcomes;
  int longest = 0;
  const int games = Games();
  for (int i = 0; i < games; ++i) {
    const SoakGame game = soak.PlayGame(i, kPlyBound);
    ASSERT_EQ(game.failure, "") << "game " << i << " (" << game.conditions << ")";
    ASSERT_TRUE(game.outcome.empty() || IsOutcome(game.outcome)) << game.outcome;
    ++outcomes[game.outcome.empty() ? "cut off" : game.outcome];
    longest = std::max(longest, game.plies);
  }
  Report(outcomes);
  EXPECT_GT(longest, 100) << "no long game was played";
}

}  // namespace
}  // namespace sorveta::testing
