#include "engine/search.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/movegen.h"
#include "rules/move.h"
#include "rules/position_checks.h"

// The search makes exactly the choice of the plain exhaustive minimax, with the same draws.
// Below level 1 nothing is drawn or stored, so a node's value is all that matters there, and it
// does not depend on the order of its moves: a node that can take the other general is worth
// +-10000 whichever move comes first. That allows captures first and alpha-beta bounds below the
// root. At level 1 the moves keep their scan order, and each move's bonus is drawn before its
// deeper search (the deeper levels draw nothing), which gives the exact score it must beat.
namespace sorveta {
namespace {

constexpr int kInfinity = 1 << 20;
constexpr int kBlackStart = -2000;
constexpr int kRedStart = 0;
constexpr int kGeneralTaken = 10000;
constexpr int kMaxPieces = 16;

struct ScoredMove {
  std::int8_t fromFile, fromRank, toFile, toRank;
  std::int8_t captured;  // the code on the target, 0 for an empty point
  std::int8_t key;       // inner nodes try the dearer captures first
};

struct ScoredList {
  int size = 0;
  ScoredMove moves[kMaxMoves];
};

class Searcher {
 public:
  Searcher(GameState& state, RandomSource& random, bool fromLeft)
      : state_(state),
        board_(state.board),
        random_(random),
        scan_{fromLeft, true, kMaxPieces},
        depth_(state.searchDepth) {
    for (int t = 1; t <= 7; ++t) {
      gain_[t] = 10 * kPieceValue[t];
      gain_[t + kBlackOffset] = 10 * kPieceValue[t];
      dearest_ = std::max(dearest_, gain_[t]);
    }
  }

  int Run(int level, int side) {
    if (level == 1 && side == 1 && level < depth_) return Root();
    return Node(level, side, -kInfinity, kInfinity);
  }

 private:
  // Level 1, black to move: every move in scan order, its bonus drawn, stored when it beats
  // every earlier one.
  int Root() {
    ScoredList list;
    Generate<true>(1, false, false, list);
    int best = kBlackStart;
    for (int i = 0; i < list.size; ++i) {
      const ScoredMove& m = list.moves[i];
      const int bonus = RootBonus(m);
      const int gain = IsRed(m.captured) ? gain_[m.captured] : 0;
      Make(m);
      // Exact whenever it is above the bound, which is exactly when the move is stored.
      const int deeper = Node(2, 0, best - bonus - gain, kInfinity);
      Undo(m);
      const int score = deeper + bonus + gain;
      if (score > best) {
        best = score;
        state_.compFromFile = m.fromFile;
        state_.compFromRank = m.fromRank;
        state_.compToFile = m.toFile;
        state_.compToRank = m.toRank;
      }
      if (m.captured == kRedGeneral) return kGeneralTaken;
    }
    return best;
  }

  int RootBonus(const ScoredMove& m) {
    const bool centre =
        (m.fromFile > 5 && m.toFile < m.fromFile) || (m.fromFile < 5 && m.toFile > m.fromFile);
    if (centre && RandomBelow(random_, 6) != 0) return 1;
    if (m.toRank > m.fromRank && RandomBelow(random_, 6) == 5) return 1;
    return 0;
  }

  // The node's value when it lies strictly between alpha and beta; otherwise a value on the
  // same side of the bound as the true one (at or below alpha, at or above beta).
  int Node(int level, int side, int alpha, int beta) {
    if (level >= depth_) return side == 1 ? kBlackStart : RedLastLevel(level, alpha);
    ScoredList list;
    if (side == 1) {
      if (Generate<true>(level, false, true, list)) return kGeneralTaken;
    } else {
      if (Generate<false>(level, false, true, list)) return -kGeneralTaken;
    }
    SortDearestFirst(list);

    if (side == 1) {
      int best = kBlackStart;
      if (best >= beta) return best;
      for (int i = 0; i < list.size; ++i) {
        const ScoredMove& m = list.moves[i];
        const int gain = gain_[m.captured];
        Make(m);
        const int score = gain + Node(level + 1, 0, std::max(alpha, best) - gain, beta - gain);
        Undo(m);
        if (score >= beta) return score;
        best = std::max(best, score);
      }
      return best;
    }
    int best = kRedStart;
    if (best <= alpha) return best;
    for (int i = 0; i < list.size; ++i) {
      const ScoredMove& m = list.moves[i];
      const int loss = gain_[m.captured];
      Make(m);
      const int score = Node(level + 1, 1, alpha + loss, std::min(beta, best) + loss) - loss;
      Undo(m);
      if (score <= alpha) return score;
      best = std::min(best, score);
    }
    return best;
  }

  // Red's captures only, no move made: the least of 0 and minus the dearest black piece taken.
  int RedLastLevel(int level, int alpha) {
    int best = kRedStart;
    if (level == 1) {
      ScoredList list;
      Generate<false>(level, true, false, list);
      for (int i = 0; i < list.size; ++i) best = std::min(best, -gain_[list.moves[i].captured]);
      return best;
    }
    ForEachMove<true, Targets::kCaptures, RayOrder::kByPoint>(
        board_, scan_, [&](int, int, int, int, int code) {
          const int value = -gain_[code];
          if (value >= best) return false;
          best = value;
          return best <= alpha || -best == dearest_;
        });
    return best;
  }

  void Make(const ScoredMove& m) {
    PlayMove(board_, {m.fromFile, m.fromRank, m.toFile, m.toRank});
  }
  void Undo(const ScoredMove& m) {
    board_[m.fromFile][m.fromRank] = board_[m.toFile][m.toRank];
    board_[m.toFile][m.toRank] = m.captured;
  }

  static void SortDearestFirst(ScoredList& list) {
    for (int i = 1; i < list.size; ++i) {
      const ScoredMove m = list.moves[i];
      int j = i;
      for (; j > 0 && list.moves[j - 1].key < m.key; --j) list.moves[j] = list.moves[j - 1];
      list.moves[j] = m;
    }
  }

  // The admitted legal moves of one side in scan order (at level 1 also acceptable ones): the
  // side's pieces files 1..9 or 9..1, ranks 1..10 in each, at most 16 of them; each piece's
  // targets in the order of its step table, a chariot's or cannon's by point along each ray.
  // Returns true when one of them takes the other general; with stopAtGeneral it stops there.
  template <bool kBlack>
  bool Generate(int level, bool capturesOnly, bool stopAtGeneral, ScoredList& list) {
    constexpr int kEnemyGeneral = kBlack ? kRedGeneral : kBlackGeneral;
    bool takesGeneral = false;
    auto sink = [&](int f, int r, int tf, int tr, int code) {
      if (level == 1 && !IsAcceptableMove(board_, state_.history1, state_.history2, f, r, tf, tr))
        return false;
      const int gain = gain_[code];
      list.moves[list.size++] = {
          static_cast<std::int8_t>(f),    static_cast<std::int8_t>(r),
          static_cast<std::int8_t>(tf),   static_cast<std::int8_t>(tr),
          static_cast<std::int8_t>(code), static_cast<std::int8_t>(std::min(gain, 127))};
      if (code == kEnemyGeneral) {
        takesGeneral = true;
        return stopAtGeneral;
      }
      return false;
    };
    if (capturesOnly)
      ForEachMove<!kBlack, Targets::kCaptures, RayOrder::kByPoint>(board_, scan_, sink);
    else
      ForEachMove<!kBlack, Targets::kAll, RayOrder::kByPoint>(board_, scan_, sink);
    return takesGeneral;
  }

  GameState& state_;
  Grid& board_;
  RandomSource& random_;
  const PieceScan scan_;
  const int depth_;
  int gain_[kBlackOffset + 8] = {};  // 10 * the value of the piece taken, by its code
  int dearest_ = 0;
};

}  // namespace

int SearchFromLeft(GameState& state, RandomSource& random, int level, int side) {
  return Searcher(state, random, true).Run(level, side);
}

int SearchFromRight(GameState& state, RandomSource& random, int level, int side) {
  return Searcher(state, random, false).Run(level, side);
}

}  // namespace sorveta
