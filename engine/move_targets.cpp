/*
 * Lists where a piece can go and tests each destination by playing it on a scratch board, looking
 * for facing generals or a reply that takes the general, then undoing it.
 */
#include "engine/move_targets.h"

#include "engine/movegen.h"
#include "rules/move.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

template <bool kRed>
std::vector<MoveTarget> TargetsOf(const Grid& board, int file, int rank) {
  std::vector<MoveTarget> targets;
  Grid after = board;
  ForEachTarget<kRed>(board, file, rank, [&](int f, int r, int tf, int tr, int captured) {
    bool safe = true;
    if (TypeOf(captured) != kGeneral) {
      PlayMove(after, {f, r, tf, tr});
      safe = CheckGenerals(after) != kGeneralsFacing && !CanTakeGeneral(after, !kRed);
      // The piece goes back before the captured one is restored; the reverse order would lose it.
      after[f][r] = after[tf][tr];
      after[tf][tr] = captured;
    }
    targets.push_back({tf, tr, safe});
    return false;
  });
  return targets;
}

}  // namespace

std::vector<MoveTarget> MoveTargets(const Grid& board, int file, int rank) {
  const int code = board[file][rank];
  if (IsRed(code)) return TargetsOf<true>(board, file, rank);
  if (IsBlack(code)) return TargetsOf<false>(board, file, rank);
  return {};
}

}  // namespace sorveta
