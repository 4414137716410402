/*
 * Turns the run-time side flag into the compile-time side of the header's walkers and collects
 * what they report. Captures and full lists share one sink, while attack queries stop at the first
 * attacker found. The legal list is the full list filtered in place, each move tried on its own
 * resulting grid.
 */
#include "engine/movegen.h"

#include "rules/position_checks.h"

namespace sorveta {
namespace {

template <bool kRed, Targets kTargets>
void Generate(const Grid& board, MoveList& list) {
  list.size = 0;
  ForEachMove<kRed, kTargets>(board, PieceScan{}, [&](int f, int r, int tf, int tr, int) {
    // Tested before the write, so a full list ends the walk instead of overrunning the array.
    if (list.size == kMaxMoves) return true;
    list.moves[list.size++] = {f, r, tf, tr};
    return false;
  });
}

template <bool kRed>
bool AttacksFrom(const Grid& board, int file, int rank) {
  return ForEachAttacker<kRed>(board, file, rank, [](int, int, int) { return true; });
}

}  // namespace

void GenerateMoves(const Grid& board, bool red, MoveList& list) {
  red ? Generate<true, Targets::kAll>(board, list) : Generate<false, Targets::kAll>(board, list);
}

void GenerateCaptures(const Grid& board, bool red, MoveList& list) {
  red ? Generate<true, Targets::kCaptures>(board, list)
      : Generate<false, Targets::kCaptures>(board, list);
}

void GenerateLegalMoves(const Grid& board, bool red, MoveList& list) {
  GenerateMoves(board, red, list);
  int kept = 0;
  for (int i = 0; i < list.size; ++i) {
    const Grid after = After(board, list.moves[i]);
    // The opponent moves next, hence !red. kept never passes i, so the list can be overwritten
    // while it is read.
    if (CheckGenerals(after) != kGeneralsFacing && !CanTakeGeneral(after, !red))
      list.moves[kept++] = list.moves[i];
  }
  list.size = kept;
}

bool Attacks(const Grid& board, bool red, int file, int rank) {
  return red ? AttacksFrom<true>(board, file, rank) : AttacksFrom<false>(board, file, rank);
}

bool CanTakeGeneral(const Grid& board, bool red) {
  const int target = red ? kBlackGeneral : kRedGeneral;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (board[f][r] == target && Attacks(board, red, f, r)) return true;
  return false;
}

}  // namespace sorveta
