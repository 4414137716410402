// Nodes per second of the stronger levels' search: every position of a fixed suite from seeded
// random games is searched to a fixed depth. The total node count changes only when the search
// does, like a chess engine's bench signature.
//
//   level_bench [depth]   (default 6)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/level_search.h"
#include "engine/threat.h"
#include "tests/engine/playouts.h"

int main(int argc, char** argv) {
  using namespace sorveta;
  const int depth = argc > 1 ? std::atoi(argv[1]) : 6;
  std::vector<Grid> suite;
  const testing::PlayoutMix mixes[] = {{1, 30, 0.0}, {30, 80, 0.0}, {40, 120, 0.4}};
  unsigned seed = 20240601;
  for (const auto& mix : mixes)
    for (const Grid& board : testing::BlackToMovePositions(seed++, 12, mix)) suite.push_back(board);

  const std::atomic<bool> stop{false};
  SearchLimits limits;
  limits.depth = depth;
  std::int64_t total = 0;
  double seconds = 0;
  // CPU time as well: on a shared machine the wall clock also counts other programs' turns.
  const std::clock_t cpuStart = std::clock();
  for (std::size_t i = 0; i < suite.size(); ++i) {
    MoveList root;
    GenerateMoves(suite[i], false, root);
    if (root.size == 0) continue;
    LevelSearch search(suite[i], false, stop, limits);
    const auto start = std::chrono::steady_clock::now();
    const SearchResult result = search.Run(root, nullptr);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    total += result.nodes;
    std::printf("position %2zu: depth %d, score %6d, nodes %9lld\n", i + 1, result.depth,
                result.score, static_cast<long long>(result.nodes));
  }
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  std::printf("===========================\n");
  std::printf("Total time (ms) : %.0f\n", seconds * 1000);
  std::printf("Nodes searched  : %lld\n", static_cast<long long>(total));
  std::printf("Nodes/second    : %.0f\n", total / seconds);
  std::printf("Nodes/CPU second: %.0f\n", total / cpu);
  return 0;
}
