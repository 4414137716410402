// The monkey over a range of seeds, for a report: monkey_long FIRST_SEED LAST_SEED EVENTS
// [REAL_TIME_PER_MILLE]. Stops at the first broken rule and prints its trail; with MONKEY_TRAIL
// set, prints the trail of every seed. Counts every kind of act and outcome: every command of the
// menu bar, keys and shortcuts, the record list, the files answered and the boxes they caused.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "tests/robustness/long_main.h"
#include "tests/robustness/monkey.h"

using namespace sorveta::testing;

int main(int argc, char** argv) {
  auto app = OffscreenApplication(argc, argv);
  if (argc < 4) {
    std::cerr << "usage: monkey_long FIRST_SEED LAST_SEED EVENTS_PER_SEED [REAL_TIME_PER_MILLE]\n";
    return 2;
  }
  const unsigned first = std::stoul(argv[1]);
  const unsigned last = std::stoul(argv[2]);
  MonkeyOptions options;
  options.events = std::stol(argv[3]);
  if (argc > 4) options.realTimePerMille = std::stoi(argv[4]);

  const auto start = std::chrono::steady_clock::now();
  long events = 0;
  std::map<std::string, long> seen;
  int highestPly = 0;
  for (unsigned seed = first; seed <= last; ++seed) {
    options.seed = seed;
    const MonkeyResult result = RunMonkey(options);
    events += result.events;
    for (const auto& [kind, count] : result.seen) seen[kind] += count;
    highestPly = std::max(highestPly, result.highestPly);
    if (!result.failure.empty()) {
      std::cout << "seed " << seed << ":\n" << Describe(result);
      return 1;
    }
    if (std::getenv("MONKEY_TRAIL")) std::cout << Describe(result);
    std::cout << "seed " << seed << ": " << result.events << " events, highest ply "
              << result.highestPly << std::endl;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "\n"
            << events << " events over seeds " << first << ".." << last << " in " << seconds
            << " s; no rule broken; highest ply " << highestPly << "\n";
  for (const auto& [kind, count] : seen) std::cout << "  " << count << "  " << kind << "\n";
  return 0;
}
