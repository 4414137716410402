#include "engine/search.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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
// No piece has more than 17 targets: a chariot or cannon on an empty rank and file.
constexpr int kMaxMoves = kMaxPieces * 17;

struct Move {
  std::int8_t fromFile, fromRank, toFile, toRank;
  std::int8_t captured;  // the code on the target, 0 for an empty point
  std::int8_t key;       // inner nodes try the dearer captures first
};

struct MoveList {
  int size = 0;
  Move moves[kMaxMoves];
};

template <bool kBlack>
struct SideOf {
  static constexpr bool Own(int code) { return kBlack ? code > kBlackOffset : IsRed(code); }
  static constexpr bool Enemy(int code) { return kBlack ? IsRed(code) : code > kBlackOffset; }
  // Ranks as red sees them from the bottom of the screen.
  static constexpr int View(int rank) { return kBlack ? 11 - rank : rank; }
  static constexpr bool InPalace(int file, int rank) {
    return file >= 4 && file <= 6 && View(rank) >= 8;
  }
  static constexpr bool OwnHalf(int rank) { return View(rank) >= 6; }
  static constexpr int kForward = kBlack ? 1 : -1;
  static constexpr int kEnemyGeneral = kBlack ? kRedGeneral : kBlackGeneral;
};

class Searcher {
 public:
  Searcher(GameState& state, RandomSource& random, bool fromLeft)
      : state_(state),
        board_(state.board),
        random_(random),
        fromLeft_(fromLeft),
        depth_(state.searchDepth) {
    for (int t = 1; t <= 7; ++t) {
      gain_[t] = 10 * state.pieceValue[t];
      gain_[t + kBlackOffset] = 10 * state.pieceValue[t];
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
    MoveList list;
    Generate<true>(1, false, false, list);
    int best = kBlackStart;
    for (int i = 0; i < list.size; ++i) {
      const Move& m = list.moves[i];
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

  int RootBonus(const Move& m) {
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
    MoveList list;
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
        const Move& m = list.moves[i];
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
      const Move& m = list.moves[i];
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
      MoveList list;
      Generate<false>(level, true, false, list);
      for (int i = 0; i < list.size; ++i) best = std::min(best, -gain_[list.moves[i].captured]);
      return best;
    }
    ForEachPiece<false>([&](int f, int r, int type) {
      return ForEachTarget<false, true>(f, r, type, [&](int, int, int code) {
        const int value = -gain_[code];
        if (value >= best) return false;
        best = value;
        return best <= alpha || -best == dearest_;
      });
    });
    return best;
  }

  void Make(const Move& m) {
    board_[m.toFile][m.toRank] = board_[m.fromFile][m.fromRank];
    board_[m.fromFile][m.fromRank] = kEmpty;
  }
  void Undo(const Move& m) {
    board_[m.fromFile][m.fromRank] = board_[m.toFile][m.toRank];
    board_[m.toFile][m.toRank] = m.captured;
  }

  static void SortDearestFirst(MoveList& list) {
    for (int i = 1; i < list.size; ++i) {
      const Move m = list.moves[i];
      int j = i;
      for (; j > 0 && list.moves[j - 1].key < m.key; --j) list.moves[j] = list.moves[j - 1];
      list.moves[j] = m;
    }
  }

  // The admitted legal moves of one side in scan order (at level 1 also acceptable ones).
  // Returns true when one of them takes the other general; with stopAtGeneral it stops there.
  template <bool kBlack>
  bool Generate(int level, bool capturesOnly, bool stopAtGeneral, MoveList& list) {
    bool takesGeneral = false;
    auto add = [&](int f, int r, int type) {
      auto sink = [&](int tf, int tr, int code) {
        if (level == 1 && !IsAcceptableMove(board_, state_.history1, state_.history2, f, r, tf, tr))
          return false;
        const int gain = gain_[code];
        list.moves[list.size++] = {
            static_cast<std::int8_t>(f),    static_cast<std::int8_t>(r),
            static_cast<std::int8_t>(tf),   static_cast<std::int8_t>(tr),
            static_cast<std::int8_t>(code), static_cast<std::int8_t>(std::min(gain, 127))};
        if (code == SideOf<kBlack>::kEnemyGeneral) {
          takesGeneral = true;
          return stopAtGeneral;
        }
        return false;
      };
      return capturesOnly ? ForEachTarget<kBlack, true>(f, r, type, sink)
                          : ForEachTarget<kBlack, false>(f, r, type, sink);
    };
    ForEachPiece<kBlack>(add);
    return takesGeneral;
  }

  // The side's pieces in this search's scan order, at most 16 of them; fn returns true to stop.
  template <bool kBlack, typename Fn>
  bool ForEachPiece(Fn&& fn) {
    int count = 0;
    for (int i = 1; i <= kFiles; ++i) {
      const int f = fromLeft_ ? i : kFiles + 1 - i;
      const auto& column = board_[f];
      for (int r = 1; r <= kRanks; ++r) {
        const int code = column[r];
        if (!SideOf<kBlack>::Own(code)) continue;
        if (fn(f, r, TypeOf(code))) return true;
        if (++count == kMaxPieces) return false;
      }
    }
    return false;
  }

  // The admitted legal targets of one piece in the order of the step tables; for chariot and
  // cannon the points of its rank by file, then of its file by rank. sink(tf, tr, code) returns
  // true to stop.
  template <bool kBlack, bool kCapturesOnly, typename Sink>
  bool ForEachTarget(int f, int r, int type, Sink&& sink) {
    using S = SideOf<kBlack>;
    if (type == kChariot || type == kCannon) {
      const bool cannon = type == kCannon;
      return Ray<kBlack, kCapturesOnly>(f, r, -1, 0, cannon, sink) ||
             Ray<kBlack, kCapturesOnly>(f, r, 1, 0, cannon, sink) ||
             Ray<kBlack, kCapturesOnly>(f, r, 0, -1, cannon, sink) ||
             Ray<kBlack, kCapturesOnly>(f, r, 0, 1, cannon, sink);
    }
    const int steps = state_.stepRank[type][0];
    for (int s = 1; s <= steps; ++s) {
      const int tf = f + state_.stepFile[type][s];
      const int tr = kBlack ? r - state_.stepRank[type][s] : r + state_.stepRank[type][s];
      if (!OnBoard(tf, tr) || (tf == f && tr == r)) continue;
      const int code = board_[tf][tr];
      if (kCapturesOnly ? !S::Enemy(code) : S::Own(code)) continue;
      if (!StepIsLegal<kBlack>(f, r, tf, tr, type)) continue;
      if (sink(tf, tr, code)) return true;
    }
    return false;
  }

  // The move rules of the stepping pieces, as the legality routines state them.
  template <bool kBlack>
  bool StepIsLegal(int f, int r, int tf, int tr, int type) const {
    using S = SideOf<kBlack>;
    const int dF = tf - f;
    const int dR = tr - r;
    const int aF = std::abs(dF);
    const int aR = std::abs(dR);
    switch (type) {
      case kGeneral:
        return S::InPalace(tf, tr) && aF + aR == 1;
      case kAdvisor:
        return S::InPalace(tf, tr) && aF == 1 && aR == 1;
      case kElephant:
        return S::OwnHalf(tr) && aF == 2 && aR == 2 && board_[f + dF / 2][r + dR / 2] == kEmpty;
      case kHorse:
        if (aF == 2 && aR == 1) return board_[f + dF / 2][r] == kEmpty;
        if (aF == 1 && aR == 2) return board_[f][r + dR / 2] == kEmpty;
        return false;
      case kSoldier:
        if (dF == 0 && dR == S::kForward) return true;
        return !S::OwnHalf(tr) && dR == 0 && aF == 1;
      default:
        return false;
    }
  }

  // One ray of a chariot or cannon, its targets passed on in rising file or rank order: toward
  // file 1 or rank 1 the farthest target comes first.
  template <bool kBlack, bool kCapturesOnly, typename Sink>
  bool Ray(int f, int r, int stepFile, int stepRank, bool cannon, Sink& sink) {
    using S = SideOf<kBlack>;
    int empties = 0;
    int tf = f + stepFile;
    int tr = r + stepRank;
    while (OnBoard(tf, tr) && board_[tf][tr] == kEmpty) {
      ++empties;
      tf += stepFile;
      tr += stepRank;
    }
    // (tf, tr) is the first occupied point, or off the board.
    int captureFile = 0;
    int captureRank = 0;
    if (OnBoard(tf, tr)) {
      if (cannon) {
        do {
          tf += stepFile;
          tr += stepRank;
        } while (OnBoard(tf, tr) && board_[tf][tr] == kEmpty);
      }
      if (OnBoard(tf, tr) && S::Enemy(board_[tf][tr])) {
        captureFile = tf;
        captureRank = tr;
      }
    }
    const bool rising = stepFile + stepRank > 0;
    if (!rising && captureFile != 0 &&
        sink(captureFile, captureRank, board_[captureFile][captureRank]))
      return true;
    if (!kCapturesOnly) {
      for (int k = 1; k <= empties; ++k) {
        const int d = rising ? k : empties + 1 - k;
        if (sink(f + d * stepFile, r + d * stepRank, kEmpty)) return true;
      }
    }
    if (rising && captureFile != 0 &&
        sink(captureFile, captureRank, board_[captureFile][captureRank]))
      return true;
    return false;
  }

  GameState& state_;
  Grid& board_;
  RandomSource& random_;
  const bool fromLeft_;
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
