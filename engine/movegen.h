#pragma once

#include <cstdint>
#include <type_traits>

#include "rules/move.h"
#include "rules/pieces.h"

// How the pieces move, stated once for the engine: the step tables, the palace and river rules,
// the horse's leg and the elephant's eye, and the rays of chariot and cannon. Every listing of
// moves walks them through ForEachMove, in the order and with the stop its caller chooses: the
// stronger levels' search, the 入門 search, the first playable move. Attack queries and the
// threat finder take the same rules backwards from the target through ForEachAttacker.
// IsLegalRed and IsLegalBlack state the rules once more, one move at a time, as the game's own
// reference; property tests hold the two together.
namespace sorveta {

// Steps as (rank, file) as red makes them; black's rank steps are the negatives. [type][0] is
// the number of steps. Chariot and cannon have 19, the points of their own file and rank, and
// move along kRayFile/kRayRank instead. The order of each table is the 入門 search's move order.
inline constexpr int kStepRank[8][9] = {
    {0},                              // no piece
    {4, 1, 0, -1, 0},                 // general
    {4, 1, 1, -1, -1},                // advisor
    {4, 2, 2, -2, -2},                // elephant
    {8, 2, 2, -2, -2, 1, -1, 1, -1},  // horse
    {19},                             // chariot
    {19},                             // cannon
    {3, -1, 0, 0},                    // soldier: forward, then sideways
};
inline constexpr int kStepFile[8][9] = {
    {0},
    {0, 0, 1, 0, -1},
    {0, 1, -1, 1, -1},
    {0, 2, -2, 2, -2},
    {0, 1, -1, 1, -1, 2, 2, -2, -2},
    {0},
    {0},
    {0, 0, 1, -1},
};

// The four rays of chariot and cannon: toward file 1, file 9, rank 1, rank 10.
inline constexpr int kRayFile[4] = {-1, 1, 0, 0};
inline constexpr int kRayRank[4] = {0, 0, -1, 1};

// Enough for any side of at most 16 pieces: no piece has more than 17 targets.
inline constexpr int kMaxMoves = 16 * 17;

struct MoveList {
  int size = 0;
  Move moves[kMaxMoves];
};

enum class Targets { kAll, kCaptures };

// The order of a chariot's or cannon's targets. kOutward: ray by ray, the empty points nearest
// first, then the capture. kByPoint: ray by ray, each ray's points by rising file or rank (toward
// file 1 or rank 1 the capture first, then the empty points farthest first).
enum class RayOrder { kOutward, kByPoint };

// Which of a side's pieces are visited, and in what order: file by file, rank by rank within a
// file, each rising or falling; at most maxPieces of them (0 for all).
struct PieceScan {
  bool filesRising = true;
  bool ranksRising = true;
  int maxPieces = 0;
};

namespace movegen_detail {

template <bool kRed>
struct SideRules {
  // Ranks as red sees them from the bottom of the screen.
  static constexpr int View(int rank) { return RedViewRank(kRed, rank); }
  static constexpr bool OwnHalf(int rank) { return View(rank) >= 6; }
  static constexpr bool Own(int code) { return kRed ? IsRed(code) : IsBlack(code); }
  static constexpr bool Enemy(int code) { return kRed ? IsBlack(code) : IsRed(code); }
  static constexpr int kRankSign = kRed ? 1 : -1;
  static constexpr int kOffset = kRed ? 0 : kBlackOffset;
};

// The part of a stepping piece's rule that the target alone decides: the palace, the river.
template <bool kRed, int kType>
constexpr bool TargetInReach(int tf, int tr) {
  using S = SideRules<kRed>;
  if constexpr (kType == kGeneral || kType == kAdvisor) return InPalace(kRed, tf, tr);
  if constexpr (kType == kElephant) return S::OwnHalf(tr);
  return true;
}

// Whether a stepping piece of kType may step from (f, r) onto (tf, tr), a point of its table on
// the board: the target's rule, the point halfway (rounded toward the piece) that a horse or
// elephant needs empty, and the soldier's sideways steps only once across the river.
template <bool kRed, int kType>
constexpr bool StepAllowed(const Grid& b, int f, int r, int tf, int tr) {
  if (!TargetInReach<kRed, kType>(tf, tr)) return false;
  if constexpr (kType == kElephant || kType == kHorse)
    return b[f + (tf - f) / 2][r + (tr - r) / 2] == kEmpty;
  if constexpr (kType == kSoldier) return tf == f || !SideRules<kRed>::OwnHalf(tr);
  return true;
}

template <bool kRed, int kType, Targets kTargets, typename Sink>
inline bool Steps(const Grid& b, int f, int r, Sink& sink) {
  using S = SideRules<kRed>;
#pragma GCC unroll 8
  for (int s = 1; s <= kStepRank[kType][0]; ++s) {
    const int tf = f + kStepFile[kType][s];
    const int tr = r + S::kRankSign * kStepRank[kType][s];
    if (!OnBoard(tf, tr)) continue;
    const int code = b[tf][tr];
    if (kTargets == Targets::kCaptures ? !S::Enemy(code) : S::Own(code)) continue;
    if (!StepAllowed<kRed, kType>(b, f, r, tf, tr)) continue;
    if (sink(f, r, tf, tr, code)) return true;
  }
  return false;
}

// Walks one ray from (f, r): the number of empty points before the first occupied one, and the
// point a chariot (no screen) or a cannon (screen) may take on, or file 0 where there is none.
struct RayEnd {
  int empties = 0;
  int file = 0, rank = 0;
};

inline RayEnd WalkRay(const Grid& b, int f, int r, int df, int dr, bool screen) {
  RayEnd end;
  int tf = f + df, tr = r + dr;
  for (; OnBoard(tf, tr) && b[tf][tr] == kEmpty; tf += df, tr += dr) ++end.empties;
  if (!OnBoard(tf, tr)) return end;
  if (screen) {
    do {
      tf += df;
      tr += dr;
    } while (OnBoard(tf, tr) && b[tf][tr] == kEmpty);
    if (!OnBoard(tf, tr)) return end;
  }
  end.file = tf;
  end.rank = tr;
  return end;
}

template <bool kRed, Targets kTargets, RayOrder kRays, typename Sink>
inline bool Ray(const Grid& b, int f, int r, int df, int dr, bool cannon, Sink& sink) {
  const RayEnd end = WalkRay(b, f, r, df, dr, cannon);
  const bool capture = end.file != 0 && SideRules<kRed>::Enemy(b[end.file][end.rank]);
  const bool captureFirst = kRays == RayOrder::kByPoint && df + dr < 0;
  if (captureFirst && capture && sink(f, r, end.file, end.rank, b[end.file][end.rank])) return true;
  if constexpr (kTargets == Targets::kAll) {
    for (int k = 1; k <= end.empties; ++k) {
      const int d = captureFirst ? end.empties + 1 - k : k;
      if (sink(f, r, f + d * df, r + d * dr, kEmpty)) return true;
    }
  }
  return !captureFirst && capture && sink(f, r, end.file, end.rank, b[end.file][end.rank]);
}

}  // namespace movegen_detail

// The targets of the piece of side kRed on (f, r), onto an empty point or an enemy piece as the
// legality routines allow (kCaptures: enemy pieces only): stepping pieces in the order of their
// table, chariot and cannon ray by ray in kRays order. sink(fromFile, fromRank, toFile, toRank,
// captured code) returns true to stop; so does this then.
template <bool kRed, Targets kTargets = Targets::kAll, RayOrder kRays = RayOrder::kOutward,
          typename Sink>
inline bool ForEachTarget(const Grid& b, int f, int r, Sink&& sink) {
  using namespace movegen_detail;
  switch (TypeOf(b[f][r])) {
    case kGeneral:
      return Steps<kRed, kGeneral, kTargets>(b, f, r, sink);
    case kAdvisor:
      return Steps<kRed, kAdvisor, kTargets>(b, f, r, sink);
    case kElephant:
      return Steps<kRed, kElephant, kTargets>(b, f, r, sink);
    case kHorse:
      return Steps<kRed, kHorse, kTargets>(b, f, r, sink);
    case kSoldier:
      return Steps<kRed, kSoldier, kTargets>(b, f, r, sink);
    case kChariot:
    case kCannon: {
      const bool cannon = TypeOf(b[f][r]) == kCannon;
      for (int d = 0; d < 4; ++d)
        if (Ray<kRed, kTargets, kRays>(b, f, r, kRayFile[d], kRayRank[d], cannon, sink))
          return true;
      return false;
    }
    default:
      return false;
  }
}

// Every move of side kRed, piece by piece in `scan` order, each piece's targets as
// ForEachTarget gives them. Nothing else is judged: a move may leave the mover's own general
// attacked or the generals facing. Returns true when the sink stopped it.
template <bool kRed, Targets kTargets = Targets::kAll, RayOrder kRays = RayOrder::kOutward,
          typename Sink>
inline bool ForEachMove(const Grid& b, const PieceScan& scan, Sink&& sink) {
  int count = 0;
  for (int i = 1; i <= kFiles; ++i) {
    const int f = scan.filesRising ? i : kFiles + 1 - i;
    const auto& column = b[f];
    for (int j = 1; j <= kRanks; ++j) {
      const int r = scan.ranksRising ? j : kRanks + 1 - j;
      if (!movegen_detail::SideRules<kRed>::Own(column[r])) continue;
      if (ForEachTarget<kRed, kTargets, kRays>(b, f, r, sink)) return true;
      if (++count == scan.maxPieces) return false;
    }
  }
  return false;
}

// Each piece of side kRed that may move onto (file, rank) by the movement rules, whatever the
// point holds, as sink(fromFile, fromRank, type) (true to stop; so does this then). The order is
// the threat finder's: horses, chariots ray by ray, cannons ray by ray, soldiers, then generals,
// advisors and elephants. Stepping pieces are found by taking their table's steps back from the
// target, last step first.
template <bool kRed, typename Sink>
inline bool ForEachAttacker(const Grid& b, int file, int rank, Sink&& sink) {
  using namespace movegen_detail;
  using S = SideRules<kRed>;
  // Only the soldier's steps differ between the sides, so the others are read as red's.
  auto back = [&](auto type) {
    constexpr int kType = decltype(type)::value;
    constexpr int kSign = kType == kSoldier ? S::kRankSign : 1;
    if (!TargetInReach<kRed, kType>(file, rank)) return false;
#pragma GCC unroll 8
    for (int s = kStepRank[kType][0]; s >= 1; --s) {
      const int f = file - kStepFile[kType][s];
      const int r = rank - kSign * kStepRank[kType][s];
      if (OnBoard(f, r) && b[f][r] == kType + S::kOffset &&
          StepAllowed<kRed, kType>(b, f, r, file, rank) && sink(f, r, kType))
        return true;
    }
    return false;
  };
  // Each ray is walked once: its first piece may be a chariot's, the next beyond it a cannon's.
  RayEnd ends[2][4];
  for (int d = 0; d < 4; ++d) {
    ends[0][d] = WalkRay(b, file, rank, kRayFile[d], kRayRank[d], false);
    if (ends[0][d].file != 0)
      ends[1][d] = WalkRay(b, ends[0][d].file, ends[0][d].rank, kRayFile[d], kRayRank[d], false);
  }
  auto rays = [&](int type) {
    for (const RayEnd& end : ends[type == kCannon ? 1 : 0])
      if (end.file != 0 && b[end.file][end.rank] == type + S::kOffset &&
          sink(end.file, end.rank, type))
        return true;
    return false;
  };
  return back(std::integral_constant<int, kHorse>{}) || rays(kChariot) || rays(kCannon) ||
         back(std::integral_constant<int, kSoldier>{}) ||
         back(std::integral_constant<int, kGeneral>{}) ||
         back(std::integral_constant<int, kAdvisor>{}) ||
         back(std::integral_constant<int, kElephant>{});
}

// Every move the legality routines allow one side, onto an empty point or an enemy piece, in
// board order (file by file, rank by rank within a file), chariot and cannon rays outward. A
// side with more pieces than the list holds has its last moves dropped.
void GenerateMoves(const Grid& board, bool red, MoveList& list);

// Only the moves that take an enemy piece.
void GenerateCaptures(const Grid& board, bool red, MoveList& list);

// The moves of GenerateMoves that leave neither the mover's general to be taken nor the generals
// facing, as tournament rules and perft counts have them. The game itself lets a player make the
// others and lose by them.
void GenerateLegalMoves(const Grid& board, bool red, MoveList& list);

// Whether a piece of side `red` may move onto (file, rank) by the movement rules, whatever the
// point holds.
bool Attacks(const Grid& board, bool red, int file, int rank);

// Whether side `red` can take a general of the other side with its next move.
bool CanTakeGeneral(const Grid& board, bool red);

}  // namespace sorveta
