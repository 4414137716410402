#include "engine/threat.h"

namespace sorveta {
namespace {

struct Point {
  int file;
  int rank;
};

// The first two occupied points along a ray from the general, or rank 0 where there is none.
struct RayHits {
  Point first{0, 0};
  Point second{0, 0};
};

RayHits WalkRay(const Grid& board, Point from, int stepFile, int stepRank) {
  RayHits hits;
  for (int f = from.file + stepFile, r = from.rank + stepRank; OnBoard(f, r);
       f += stepFile, r += stepRank) {
    if (board[f][r] == kEmpty) continue;
    if (hits.first.rank == 0) {
      hits.first = {f, r};
    } else {
      hits.second = {f, r};
      break;
    }
  }
  return hits;
}

}  // namespace

int FindGeneralCapture(GameState& state) {
  const Grid& board = state.board;
  Point general{0, 0};
  for (int f = 1; f <= kFiles && general.file == 0; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (board[f][r] == kRedGeneral) {
        general = {f, r};
        break;
      }
  if (general.file == 0) return 0;
  const int gf = general.file;
  const int gr = general.rank;

  Point attacker{0, 0};
  auto found = [&](Point p) {
    attacker = p;
    return true;
  };

  // Horse point and leg offsets from the general, in test order. The rank conditions of the
  // table are exactly "the horse point is on the board"; files are bounded too, for safety.
  static constexpr int kHorse[8][4] = {{2, 1, 1, 1},     {2, -1, 1, -1},  {-2, 1, -1, 1},
                                       {-2, -1, -1, -1}, {1, 2, 1, 1},    {-1, 2, -1, 1},
                                       {1, -2, 1, -1},   {-1, -2, -1, -1}};
  auto horse = [&]() {
    for (const auto& h : kHorse) {
      const Point p{gf + h[0], gr + h[1]};
      if (!OnBoard(p.file, p.rank)) continue;
      if (board[p.file][p.rank] == kBlackHorse && board[gf + h[2]][gr + h[3]] == kEmpty)
        return found(p);
    }
    return false;
  };
  static constexpr int kRays[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  auto chariot = [&]() {
    for (const auto& d : kRays) {
      const RayHits hits = WalkRay(board, general, d[0], d[1]);
      if (hits.first.rank != 0 && board[hits.first.file][hits.first.rank] == kBlackChariot)
        return found(hits.first);
    }
    return false;
  };
  auto cannon = [&]() {
    for (const auto& d : kRays) {
      const RayHits hits = WalkRay(board, general, d[0], d[1]);
      if (hits.second.rank != 0 && board[hits.second.file][hits.second.rank] == kBlackCannon)
        return found(hits.second);
    }
    return false;
  };
  auto soldier = [&]() {
    const Point points[3] = {{gf + 1, gr}, {gf - 1, gr}, {gf, gr - 1}};
    for (const Point& p : points)
      if (OnBoard(p.file, p.rank) && board[p.file][p.rank] == kBlackSoldier) return found(p);
    return false;
  };

  if (!(horse() || chariot() || cannon() || soldier())) return 0;
  state.compFromFile = attacker.file;
  state.compFromRank = attacker.rank;
  state.compToFile = gf;
  state.compToRank = gr;
  return 1;
}

}  // namespace sorveta
