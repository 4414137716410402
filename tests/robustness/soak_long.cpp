// Many games of the computer against a random red player, for a report:
// soak_long GAMES [SEED] [PLY_BOUND] [careful].
#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <string>

#include "tests/robustness/long_main.h"
#include "tests/robustness/soak.h"

using namespace sorveta::testing;

int main(int argc, char** argv) {
  // Qt needs its application object before any widget exists, so this comes before the Soak, whose
  // constructor builds the form, and is destroyed after it.
  auto app = OffscreenApplication(argc, argv);
  const int games = argc > 1 ? std::stoi(argv[1]) : 1000;
  const unsigned seed = argc > 2 ? std::stoul(argv[2]) : 1;
  const int plyBound = argc > 3 ? std::stoi(argv[3]) : 600;
  // The word counts only as the fourth argument, so games, seed and bound must be given before it.
  const bool careful = argc > 4 && std::string(argv[4]) == "careful";

  const auto start = std::chrono::steady_clock::now();
  // One Soak plays all the games in turn, so game 7 can be repeated only by playing games 0 to 7
  // with the same seed, bound and player.
  Soak soak(seed, careful ? RedPlayer::kCareful : RedPlayer::kRandom);
  std::map<std::string, int> outcomes;
  std::map<std::string, std::map<std::string, int>> byConditions;
  long plies = 0;
  int longest = 0;
  int cutOff = 0;
  for (int i = 0; i < games; ++i) {
    const SoakGame game = soak.PlayGame(i, plyBound);
    plies += game.plies;
    longest = std::max(longest, game.plies);
    if (!game.failure.empty()) {
      // The position is printed while the form still holds the broken game; the run then stops
      // without a summary.
      std::cout << "game " << i << " (" << game.conditions << "): " << game.failure << " after "
                << game.plies << " half-moves\n"
                << soak.Position();
      return 1;
    }
    if (game.outcome.empty()) {
      // A game cut off adds to the half-moves and the longest length but not to the outcomes,
      // whose counts therefore sum to games minus cutOff.
      ++cutOff;
      std::cout << "game " << i << " (" << game.conditions << ") cut off after " << game.plies
                << " half-moves:\n"
                << soak.Position();
      continue;
    }
    ++outcomes[game.outcome];
    ++byConditions[game.conditions][game.outcome];
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << games << (careful ? " games with a careful red player" : " games") << ", seed "
            << seed << ", " << plies << " half-moves (longest " << longest << "), " << seconds
            << " s, " << cutOff << " cut off at the bound\n";
  for (const auto& [outcome, count] : outcomes)
    std::cout << "  " << count << "  " << outcome << "\n";
  // Maps iterate in key order, so two reports list their conditions and outcomes in the same
  // order.
  for (const auto& [conditions, counts] : byConditions) {
    std::cout << "  " << conditions << ":";
    for (const auto& [outcome, count] : counts) std::cout << " " << outcome << " " << count;
    std::cout << "\n";
  }
  // Against a random red player every game must end; a careful one may hold out for ever.
  return careful || cutOff == 0 ? 0 : 1;
}
