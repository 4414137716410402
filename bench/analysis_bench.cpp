// Analysing a game of 100 half-moves, point by point:
//  - seconds for the whole game by our 上級 engine at the default limit (a second a point) and at
//    a tenth of it, and by Fairy-Stockfish at the default limit when it is installed;
//  - the event loop's longest gap meanwhile: a 1 ms timer probes the loop while the analysis
//    runs (the thinking happens on a thread or in a process, so the gap should stay under 16 ms).
// `analysis_bench 200` measures only the given limits (milliseconds a point).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/level_search.h"
#include "record/game_record.h"
#include "rules/game_end.h"
#include "rules/move.h"
#include "rules/position_checks.h"
#include "session/engine_client.h"
#include "session/game_analyzer.h"

using namespace sorveta;

namespace {

constexpr int kHalfMoves = 100;

// A game both sides of which 初級 plays, from a seed that lasts kHalfMoves half-moves.
EnginePosition PlayedGame() {
  for (unsigned seed = 1;; ++seed) {
    EnginePosition game;
    PlaceStartPosition(game.start, Handicap::kNone);
    GameState state;
    state.board = game.start;
    ClockRandom random;
    random.Seed(seed);
    const std::atomic<bool> stop{false};
    bool red = true;
    while (static_cast<int>(game.moves.size()) < kHalfMoves) {
      SearchLimits limits = LevelLimits(Level::kBeginner, false);
      limits.playsRed = red;
      state.plyCount = 0;
      if (!ChooseLevelMove(state, random, Level::kBeginner, stop, limits)) break;
      const Move m{state.compFromFile, state.compFromRank, state.compToFile, state.compToRank};
      if (!IsLegalMove(state.board, m, red)) break;
      PlayMove(state.board, m);
      game.moves.push_back(m);
      if (EndAfterMove(state.board, red).Over()) break;
      red = !red;
    }
    if (static_cast<int>(game.moves.size()) == kHalfMoves &&
        !EndAfterMove(state.board, !red).Over())
      return game;
  }
}

void Measure(const char* name, Engine& engine, const EnginePosition& game, int millis) {
  GameAnalyzer analyzer(engine);
  bool done = false;
  int marked = 0;
  analyzer.onFinished = [&](const std::vector<std::optional<PositionEval>>&,
                            const std::vector<MoveMark>& marks) {
    marked = static_cast<int>(
        std::count_if(marks.begin(), marks.end(), [](MoveMark m) { return m != MoveMark::kNone; }));
    done = true;
  };
  analyzer.onFailed = [&](const std::string& message) {
    std::printf("  %s failed: %s\n", name, message.c_str());
    done = true;
  };
  analyzer.Start(game, EngineLimits{millis, 0, false});
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, gap = 0;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    gap = std::max(gap, now - last);
    last = now;
  });
  probe.start(1);
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  probe.stop();
  std::printf("  %-16s %5d ms a point: %7.2f s, longest event loop gap %5.1f ms, %d marked\n", name,
              millis, clock.nsecsElapsed() / 1e9, gap / 1e6, marked);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<int> limits;
  for (int i = 1; i < argc; ++i) limits.push_back(std::atoi(argv[i]));
  const EnginePosition game = PlayedGame();
  std::printf("analysing a game of %zu half-moves (%zu points)\n", game.moves.size(),
              game.moves.size() + 1);

  std::unique_ptr<Engine> ours = MakeBuiltInEngine(Level::kAdvanced);
  for (int millis : limits.empty() ? std::vector<int>{1000, 100} : limits)
    Measure("上級", *ours, game, millis);

  const QString fairy = "/usr/games/fairy-stockfish";
  if (QFileInfo(fairy).isExecutable()) {
    std::unique_ptr<Engine> theirs = MakeUciEngine({fairy, "Fairy-Stockfish", 1000, 0, 1});
    for (int millis : limits.empty() ? std::vector<int>{1000} : limits)
      Measure("Fairy-Stockfish", *theirs, game, millis);
  }
  return 0;
}
