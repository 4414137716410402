#include "tests/robustness/soak.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace sorveta::testing {
namespace {

constexpr int kGames = 30;
// Far beyond any game a random red player survives.
constexpr int kPlyBound = 600;

}  // namespace

void PrintTo(RedPlayer player, std::ostream* out) {
  *out << (player == RedPlayer::kRandom ? "random" : "careful") << " red player";
}

namespace {

class SoakTest : public ::testing::TestWithParam<RedPlayer> {};

TEST_P(SoakTest, EveryGameEndsInOneOfTheFiveWays) {
  Soak soak(20261215, GetParam());
  std::map<std::string, int> outcomes;
  for (int i = 0; i < kGames; ++i) {
    const SoakGame game = soak.PlayGame(i, kPlyBound);
    ASSERT_EQ(game.failure, "") << "game " << i << " (" << game.conditions << ")";
    ASSERT_TRUE(IsOutcome(game.outcome)) << "game " << i << " (" << game.conditions << ") made "
                                         << game.plies << " half-moves without an end";
    ++outcomes[game.outcome];
  }
  for (const auto& [outcome, count] : outcomes) std::cout << count << " × " << outcome << "\n";
}

INSTANTIATE_TEST_SUITE_P(RedPlayers, SoakTest,
                         ::testing::Values(RedPlayer::kRandom, RedPlayer::kCareful),
                         [](const auto& info) {
                           return info.param == RedPlayer::kRandom ? "Random" : "Careful";
                         });

}  // namespace
}  // namespace sorveta::testing
