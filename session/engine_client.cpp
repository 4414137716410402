#include "session/engine_client.h"

namespace sorveta {
namespace {

// A mate's place on the centipawn scale, so that a line of figures still orders it first.
constexpr int kMateCentipawns = 30000;

}  // namespace

Grid EnginePosition::Board() const {
  Grid board = start;
  for (const Move& m : moves) PlayMove(board, m);
  return board;
}

void SetMate(EngineReport& report, int mateIn) {
  report.mateIn = mateIn;
  report.centipawns = mateIn > 0 ? kMateCentipawns - mateIn : -kMateCentipawns - mateIn;
}

void SetNoMove(EngineReport& report, bool redToMove) { SetMate(report, redToMove ? -1 : 1); }

}  // namespace sorveta
