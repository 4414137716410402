#include "rules/chase.h"

#include <cstdlib>

#include "rules/legality.h"

namespace sorveta::chase {
namespace {

struct Point {
  int file = 0, rank = 0;
};

struct Pieces {
  Point at[kFiles * kRanks];
  int count = 0;
};

Pieces PiecesOf(const Grid& board, bool red) {
  Pieces list;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (IsOwn(board[f][r], red)) list.at[list.count++] = {f, r};
  return list;
}

bool FindGeneral(const Grid& board, bool red, Point& at) {
  const int general = red ? kRedGeneral : kBlackGeneral;
  for (int f = 4; f <= 6; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (board[f][r] == general) {
        at = {f, r};
        return true;
      }
  return false;
}

// A soldier that has crossed the river: red's on ranks 1..5, black's on 6..10.
bool Crossed(bool red, int rank) { return red ? rank <= 5 : rank >= 6; }

bool UncrossedSoldierOrGeneral(const Grid& board, int f, int r) {
  const int code = board[f][r];
  return TypeOf(code) == kGeneral || (TypeOf(code) == kSoldier && !Crossed(IsRed(code), r));
}

bool OnOneLine(int f, int r, int tf, int tr) { return (f == tf) != (r == tr); }

// Where a piece strikes by its steps alone, without the palace or the river that bound where it
// may go, as the referee looks through a line or a pin; a soldier ahead and to both sides.
bool Strikes(const Grid& board, int type, bool red, int f, int r, int tf, int tr) {
  const int dF = tf - f, dR = tr - r;
  const int aF = std::abs(dF), aR = std::abs(dR);
  switch (type) {
    case kGeneral:
      return aF + aR == 1;
    case kAdvisor:
      return aF == 1 && aR == 1;
    case kElephant:
      return aF == 2 && aR == 2 && board[f + dF / 2][r + dR / 2] == kEmpty;
    case kHorse:
      if (aF == 2 && aR == 1) return board[f + dF / 2][r] == kEmpty;
      if (aF == 1 && aR == 2) return board[f][r + dR / 2] == kEmpty;
      return false;
    case kChariot:
      return OnOneLine(f, r, tf, tr) && CountBetween(board, f, r, tf, tr) == 0;
    case kCannon:
      return OnOneLine(f, r, tf, tr) && CountBetween(board, f, r, tf, tr) == 1;
    case kSoldier:
      if (dF == 0 && dR == (red ? -1 : 1)) return true;
      return dR == 0 && aF == 1;
    default:
      return false;
  }
}

// Where the piece on (f, r) could take, by the rules of moving.
bool Takes(const Grid& board, int f, int r, int tf, int tr) {
  const int code = board[f][r];
  return IsRed(code) ? IsLegalRed(board, f, r, tf, tr, TypeOf(code))
                     : IsLegalBlack(board, f, r, tf, tr, TypeOf(code));
}

// The pieces of `red` (or black) in `pieces` that could take on (tf, tr) by the rules of moving,
// palace and river included, over the pieces that stand on `occupied`.
Points AttackersOn(const Grid& occupied, const Pieces& pieces, bool red, int tf, int tr,
                   const Grid& board) {
  Points found;
  for (int i = 0; i < pieces.count; ++i) {
    const auto [f, r] = pieces.at[i];
    const int type = TypeOf(board[f][r]);
    const bool reaches =
        red ? IsLegalRed(occupied, f, r, tf, tr, type) : IsLegalBlack(occupied, f, r, tf, tr, type);
    if (reaches) found.set(Bit(f, r));
  }
  return found;
}

template <typename Visit>
void ForEach(const Points& points, Visit&& visit) {
  if (points.none()) return;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (points.test(Bit(f, r))) visit(f, r);
}

// Pieces strictly between two points of one line, on `occupied`.
Points Between(const Grid& occupied, int f, int r, int tf, int tr) {
  Points found;
  const int stepF = (tf > f) - (tf < f), stepR = (tr > r) - (tr < r);
  for (int x = f + stepF, y = r + stepR; x != tf || y != tr; x += stepF, y += stepR)
    if (occupied[x][y] != kEmpty) found.set(Bit(x, y));
  return found;
}

class ChaseFinder {
 public:
  ChaseFinder(const Grid& board, bool red, const Points& pins)
      : board_(board), red_(red), pins_(pins), ours_(PiecesOf(board, red)) {
    hasOurGeneral_ = FindGeneral(board, red, ourGeneral_);
    hasTheirGeneral_ = FindGeneral(board, !red, theirGeneral_);
    for (int i = 0; i < ours_.count; ++i) ourPoints_.set(Bit(ours_.at[i].file, ours_.at[i].rank));
  }

  // Our pieces the piece on (f, r) could take.
  Points OursTakenBy(int f, int r) const {
    Points struck;
    for (int i = 0; i < ours_.count; ++i) {
      const auto [tf, tr] = ours_.at[i];
      if (Takes(board_, f, r, tf, tr)) struck.set(Bit(tf, tr));
    }
    return struck;
  }

  // The attacker of `type` on (af, ar) strikes `attacked`: keep those it could take with profit.
  void Add(int af, int ar, int type, Points attacked) {
    if ((attacked & ~chased_).none()) return;
    ForEach(attacked, [&](int f, int r) {
      if (UncrossedSoldierOrGeneral(board_, f, r)) attacked.reset(Bit(f, r));
    });
    ForEach(attacked, [&](int f, int r) {
      const int victim = TypeOf(board_[f][r]);
      if ((type == kHorse || type == kCannon) && victim == kChariot) chased_.set(Bit(f, r));
      if ((type == kElephant || type == kAdvisor) &&
          (victim == kChariot || victim == kCannon || victim == kHorse))
        chased_.set(Bit(f, r));
    });
    // Pieces that attack each other chase nothing, unless the one attacked is pinned; a horse
    // hemmed in on a diagonal may be struck by a horse it cannot strike back.
    if (type == kHorse && DiagonalNeighbourTaken(af, ar)) {
      ForEach(attacked, [&](int f, int r) {
        if (TypeOf(board_[f][r]) == kHorse && Strikes(board_, kHorse, red_, f, r, af, ar))
          attacked.reset(Bit(f, r));
      });
    } else {
      ForEach(attacked, [&](int f, int r) {
        if (TypeOf(board_[f][r]) == type && !pins_.test(Bit(f, r))) attacked.reset(Bit(f, r));
      });
    }
    // A piece without a protector that is free to take back: the attacker taken off the board,
    // so that a protector behind it counts.
    Grid without = board_;
    without[af][ar] = kEmpty;
    ForEach(attacked, [&](int f, int r) {
      const Points roots = AttackersOn(without, ours_, red_, f, r, board_) & ~pins_;
      // The general alone protects it, where taking back would face the other general.
      const bool generalWouldFace =
          hasOurGeneral_ && hasTheirGeneral_ && roots.count() == 1 &&
          roots.test(Bit(ourGeneral_.file, ourGeneral_.rank)) &&
          Strikes(without, kChariot, red_, theirGeneral_.file, theirGeneral_.rank, f, r);
      if (roots.none() || generalWouldFace) chased_.set(Bit(f, r));
    });
  }

  bool DiagonalNeighbourTaken(int f, int r) const {
    for (int df : {-1, 1})
      for (int dr : {-1, 1})
        if (OnBoard(f + df, r + dr) && board_[f + df][r + dr] != kEmpty) return true;
    return false;
  }

  Points& chased() { return chased_; }
  const Points& ourPoints() const { return ourPoints_; }
  const Pieces& ours() const { return ours_; }

 private:
  const Grid& board_;
  bool red_;
  Points pins_;
  Pieces ours_;
  Points ourPoints_;
  Point ourGeneral_, theirGeneral_;
  bool hasOurGeneral_ = false, hasTheirGeneral_ = false;
  Points chased_;
};

}  // namespace

bool GeneralAttacked(const Grid& board, bool red) {
  Point general;
  if (!FindGeneral(board, red, general)) return false;
  return AttackersOn(board, PiecesOf(board, !red), !red, general.file, general.rank, board).any();
}

Points GeneralBlockers(const Grid& board, bool red) {
  Points blockers;
  Point k;
  if (!FindGeneral(board, red, k)) return blockers;
  const Pieces theirs = PiecesOf(board, !red);
  // The other side's pieces that would attack the general but for what stands between.
  Points snipers, sliding;
  for (int i = 0; i < theirs.count; ++i) {
    const auto [f, r] = theirs.at[i];
    const int type = TypeOf(board[f][r]);
    const int aF = std::abs(f - k.file), aR = std::abs(r - k.rank);
    bool sniper = false;
    if (type == kHorse)
      sniper = ((aF == 1 && aR == 2) || (aF == 2 && aR == 1)) &&
               !Strikes(board, kHorse, !red, f, r, k.file, k.rank);
    else if (type == kElephant)
      sniper = aF == 2 && aR == 2 && !Strikes(board, kElephant, !red, f, r, k.file, k.rank);
    else if (type == kChariot || type == kCannon)
      sniper = OnOneLine(f, r, k.file, k.rank) &&
               CountBetween(board, f, r, k.file, k.rank) != (type == kCannon ? 1 : 0);
    if (!sniper) continue;
    snipers.set(Bit(f, r));
    if (type != kCannon) sliding.set(Bit(f, r));
  }
  // Between a general and a stepping attacker, the other such attackers are looked through.
  Grid thinned = board;
  ForEach(sliding, [&](int f, int r) { thinned[f][r] = kEmpty; });
  ForEach(snipers, [&](int f, int r) {
    const int type = TypeOf(board[f][r]);
    if (type == kHorse) {
      const int legF = std::abs(f - k.file) == 2 ? f + (k.file - f) / 2 : f;
      const int legR = std::abs(r - k.rank) == 2 ? r + (k.rank - r) / 2 : r;
      if (thinned[legF][legR] != kEmpty) blockers.set(Bit(legF, legR));
      return;
    }
    const Points between = Between(type == kCannon ? board : thinned, k.file, k.rank, f, r);
    if (between.count() == 1 || (type == kCannon && between.count() == 2)) blockers |= between;
  });
  return blockers;
}

Points BeforeMove(Points points, const Move& move) {
  const int to = Bit(move.toFile, move.toRank);
  if (points.test(to)) {
    points.reset(to);
    points.set(Bit(move.fromFile, move.fromRank));
  }
  return points;
}

Points Chased(const Grid& board, const Move& last, bool captured, bool red, const Blockers& now,
              const Blockers& before) {
  Points pins = now.Of(red);
  Point theirGeneral, ourGeneral;
  const bool generals =
      FindGeneral(board, !red, theirGeneral) && FindGeneral(board, red, ourGeneral);
  // With the generals on one file, a lone piece of ours on it is pinned by the other general.
  if (generals && theirGeneral.file == ourGeneral.file) {
    Points onFile;
    for (int r = 1; r <= kRanks; ++r)
      if (IsOwn(board[ourGeneral.file][r], red) && r != ourGeneral.rank)
        onFile.set(Bit(ourGeneral.file, r));
    if (onFile.count() <= 1) pins |= onFile;
  }
  ChaseFinder finder(board, red, pins);
  const int from_f = last.fromFile, from_r = last.fromRank, to_f = last.toFile, to_r = last.toRank;
  const int moved = TypeOf(board[to_f][to_r]);

  // What the piece moved could take, along other lines than the one it moved on.
  if (moved != kGeneral && moved != kSoldier) {
    Points direct = finder.OursTakenBy(to_f, to_r);
    if (moved == kChariot || moved == kCannon)
      ForEach(direct, [&](int f, int r) {
        if (from_f == to_f ? f == from_f : r == from_r) direct.reset(Bit(f, r));
      });
    finder.Add(to_f, to_r, moved, direct);
  }

  // Attacks the move opened for pieces behind it: a horse's leg, an elephant's eye, a line, or a
  // cannon's new screen.
  Grid earlier = board;
  earlier[from_f][from_r] = board[to_f][to_r];
  if (!captured) earlier[to_f][to_r] = kEmpty;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      const int code = board[f][r];
      if (!IsOwn(code, !red)) continue;
      const int type = TypeOf(code);
      const int aF = std::abs(f - from_f), aR = std::abs(r - from_r);
      const bool candidate =
          (type == kHorse && aF + aR == 1) || (type == kElephant && aF == 1 && aR == 1) ||
          ((type == kCannon || type == kChariot) && OnOneLine(f, r, from_f, from_r)) ||
          (type == kCannon && OnOneLine(f, r, to_f, to_r));
      if (!candidate) continue;
      Points opened;
      for (int i = 0; i < finder.ours().count; ++i) {
        const auto [tf, tr] = finder.ours().at[i];
        if (Strikes(board, type, !red, f, r, tf, tr) && !Strikes(earlier, type, !red, f, r, tf, tr))
          opened.set(Bit(tf, tr));
      }
      finder.Add(f, r, type, opened);
    }

  Points& chased = finder.chased();
  const Points newlyBlocking = now.Of(red) & ~before.Of(red);
  const Pieces theirs = PiecesOf(board, !red);
  // A piece of ours newly pinned protects nothing: what it protected is chased when attacked.
  ForEach(newlyBlocking & finder.ourPoints(), [&](int f, int r) {
    const int type = TypeOf(board[f][r]);
    for (int i = 0; i < finder.ours().count; ++i) {
      const auto [tf, tr] = finder.ours().at[i];
      if (UncrossedSoldierOrGeneral(board, tf, tr)) continue;
      if (!Strikes(board, type, red, f, r, tf, tr)) continue;
      if ((AttackersOn(board, theirs, !red, tf, tr, board) & ~now.Of(!red)).any())
        chased.set(Bit(tf, tr));
    }
  });
  // A piece of theirs that now masks a check may take what it strikes, the check covering it;
  // beside our general, only where the general could not take it back.
  ForEach(newlyBlocking & ~finder.ourPoints(), [&](int f, int r) {
    if (!generals) return;
    const Points struck = finder.OursTakenBy(f, r);
    ForEach(struck, [&](int tf, int tr) {
      const bool besideGeneral =
          InPalace(red, tf, tr) &&
          std::abs(tf - ourGeneral.file) + std::abs(tr - ourGeneral.rank) == 1;
      if (!besideGeneral) {
        chased.set(Bit(tf, tr));
        return;
      }
      Grid open = board;
      open[f][r] = kEmpty;
      open[ourGeneral.file][ourGeneral.rank] = kEmpty;
      Points defenders = AttackersOn(open, theirs, !red, tf, tr, board);
      defenders.reset(Bit(f, r));
      if (defenders.any()) chased.set(Bit(tf, tr));
    });
  });
  return chased;
}

}  // namespace sorveta::chase
