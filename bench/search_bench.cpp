// The whole depth-4 search of one computer move, over a fixed suite of positions from seeded
// random games. Each scan order reports the median and the largest time per position (the
// fastest of the repetitions for each position), in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/random.h"
#include "engine/search.h"
#include "engine/threat.h"
#include "tests/engine/playouts.h"
#include "tests/engine/reference_search.h"

namespace sorveta {
namespace {

using SearchFn = int (*)(GameState&, RandomSource&, int, int);

// Positions where the computer would search: black to move and unable to take the red general.
const std::vector<Grid>& Suite() {
  static const std::vector<Grid> suite = [] {
    std::vector<Grid> positions;
    const testing::PlayoutMix mixes[] = {{1, 30, 0.0}, {30, 80, 0.0}, {40, 120, 0.4}};
    unsigned seed = 20240601;
    for (const auto& mix : mixes)
      for (const Grid& board : testing::BlackToMovePositions(seed++, 110, mix)) {
        if (!RedGeneralThreatened(board)) positions.push_back(board);
      }
    return positions;
  }();
  return suite;
}

void RunSuite(benchmark::State& st, SearchFn search, int positions) {
  const std::vector<Grid>& suite = Suite();
  const int n = std::min<int>(positions, static_cast<int>(suite.size()));
  std::vector<double> fastest(n, 1e300);
  for (auto _ : st) {
    for (int i = 0; i < n; ++i) {
      GameState state = testing::StateWithBoard(suite[i]);
      ClockRandom random;
      random.Seed(static_cast<unsigned>(i));
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(search(state, random, 1, 1));
      const auto stop = std::chrono::steady_clock::now();
      fastest[i] =
          std::min(fastest[i], std::chrono::duration<double, std::milli>(stop - start).count());
    }
  }
  std::vector<double> sorted = fastest;
  std::sort(sorted.begin(), sorted.end());
  st.counters["positions"] = n;
  st.counters["median_ms"] = sorted[n / 2];
  st.counters["max_ms"] = sorted.back();
}

int ReferenceFromLeft(GameState& s, RandomSource& r, int level, int side) {
  return testing::ReferenceSearch(s, r, level, side, true);
}
int ReferenceFromRight(GameState& s, RandomSource& r, int level, int side) {
  return testing::ReferenceSearch(s, r, level, side, false);
}

void BM_SearchFromLeft(benchmark::State& st) { RunSuite(st, SearchFromLeft, 1 << 30); }
void BM_SearchFromRight(benchmark::State& st) { RunSuite(st, SearchFromRight, 1 << 30); }
// The exhaustive search, for scale, on the first 60 positions only.
void BM_ReferenceFromLeft(benchmark::State& st) { RunSuite(st, ReferenceFromLeft, 60); }
void BM_ReferenceFromRight(benchmark::State& st) { RunSuite(st, ReferenceFromRight, 60); }

BENCHMARK(BM_SearchFromLeft)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchFromRight)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReferenceFromLeft)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReferenceFromRight)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sorveta

BENCHMARK_MAIN();
