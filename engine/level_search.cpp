/*
 * Picks a computer move by searching ahead within a budget of nodes, time or depth.
 * ChooseLevelMove narrows the generated moves to a root list, draws bonuses for them and calls
 * Run, which deepens ply by ply through Search and, at the leaves, Quiesce. These share one
 * position, made and unmade in strict pairs, and a table, killers and history that carry over
 * between iterations. Once the search has stopped, returned scores mean nothing, so callers
 * restore the board and drop them.
 */
#include "engine/level_search.h"

#include <algorithm>
#include <chrono>

#include "engine/computer_move.h"
#include "engine/evaluation.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

constexpr int kMate = kMateScore;
constexpr int kMateBound = kMateScoreBound;
constexpr int kInfinity = 32000;
constexpr int kTableBits = 18;

// kNoBound has to stay zero: a fresh table entry holds bound 0, which Probe takes as empty.
enum Bound : std::uint8_t { kNoBound, kUpper, kLower, kExact };

// Victim values for ordering captures; the general first of all.
constexpr int kVictim[8] = {0, 5000, 120, 120, 400, 900, 450, 90};

int Index(int file, int rank) { return (file - 1) * kRanks + rank; }  // 1..90

// Points count from 1, so a packed move is never 0, which is free to mean no move. The largest, 90
// * 91 + 90 = 8280, fits in 16 bits.
std::uint16_t Pack(const Move& m) {
  return static_cast<std::uint16_t>(Index(m.fromFile, m.fromRank) * 91 + Index(m.toFile, m.toRank));
}

// Dividing 0-based points keeps rank 10 on its own file. File 2 rank 3 to file 2 rank 10 packs as
// 13 * 91 + 20 = 1203; here from is 12 and to is 19.
Move Unpack(std::uint16_t packed) {
  const int from = packed / 91 - 1;
  const int to = packed % 91 - 1;
  return {static_cast<std::int8_t>(from / kRanks + 1), static_cast<std::int8_t>(from % kRanks + 1),
          static_cast<std::int8_t>(to / kRanks + 1), static_cast<std::int8_t>(to % kRanks + 1)};
}

bool Quiet(const Grid& board, const Move& m) { return board[m.toFile][m.toRank] == kEmpty; }

// Mate scores are stored as distances from the node, not from the root.
int ToTable(int score, int ply) {
  // A win scored 29990 at ply 6 is 4 plies off and is stored as 29996; read at ply 3 it becomes
  // 29993, still 4 plies off.
  return score > kMateBound ? score + ply : score < -kMateBound ? score - ply : score;
}
int FromTable(int score, int ply) {
  return score > kMateBound ? score - ply : score < -kMateBound ? score + ply : score;
}

}  // namespace

std::int64_t SteadyMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

SearchLimits LevelLimits(Level level, bool withClock) {
  SearchLimits limits;
  switch (level) {
    case Level::kNovice:
      break;
    case Level::kBeginner:
      limits.nodes = 4000;
      limits.noise = 30;
      break;
    case Level::kIntermediate:
      limits.nodes = 40000;
      limits.noise = 10;
      break;
    case Level::kAdvanced:
      limits.nodes = 300000;
      if (withClock) limits.millis = 1000;
      break;
  }
  return limits;
}

LevelSearch::LevelSearch(const Grid& board, bool redToMove, const std::atomic<bool>& stop,
                         const SearchLimits& limits)
    : pos_(board, redToMove), stop_(stop), limits_(limits), table_(std::size_t{1} << kTableBits) {
  if (limits_.millis > 0)
    deadline_ = (limits_.since > 0 ? limits_.since : SteadyMillis()) + limits_.millis;
}

bool LevelSearch::Stopped() {
  if (stopped_) return true;
  if (limits_.nodes > 0 && nodes_ >= limits_.nodes) stopped_ = true;
  // The flag and the clock are polled just when the count is a multiple of 1024, to keep the cost
  // low. Zero qualifies, so a stop raised beforehand is seen at the first call.
  if ((nodes_ & 1023) == 0 &&
      (stop_.load(std::memory_order_relaxed) || (deadline_ != 0 && SteadyMillis() >= deadline_)))
    stopped_ = true;
  return stopped_;
}

int LevelSearch::Evaluate() const {
  return sorveta::Evaluate(pos_.Board(), pos_.PieceSquareSum(), pos_.RedToMove());
}

LevelSearch::Entry* LevelSearch::Probe(std::uint64_t key) {
  Entry& e = table_[key & ((std::uint64_t{1} << kTableBits) - 1)];
  // Different positions can share a slot, so the full key is compared. The bound test is needed
  // too, as an unused slot has key 0.
  return e.key == key && e.bound != kNoBound ? &e : nullptr;
}

void LevelSearch::Store(std::uint64_t key, int depth, int score, int bound, const Move& move,
                        int ply) {
  Entry& e = table_[key & ((std::uint64_t{1} << kTableBits) - 1)];
  // A deeper result for the same position survives unless the new score is exact; another
  // position's entry is overwritten whatever its depth.
  if (e.key == key && e.depth > depth && bound != kExact) return;
  e.key = key;
  e.score = static_cast<std::int16_t>(ToTable(score, ply));
  e.move = move.fromFile != 0 ? Pack(move) : 0;
  e.depth = static_cast<std::int8_t>(std::clamp(depth, 0, 127));
  e.bound = static_cast<std::uint8_t>(bound);
}

// Ordering keys: the table's move, captures by victim then the cheaper attacker, killers, history.
void LevelSearch::Order(const MoveList& list, int* keys, int ply, std::uint16_t ttMove) const {
  // The bands must not overlap, so history stays at or below 1 << 26, under the killers. The
  // attacker takes off at most 5000 / 64 = 78, less than the 480 between the closest unequal
  // victims (90 and 120), so it just breaks ties.
  const Grid& board = pos_.Board();
  for (int i = 0; i < list.size; ++i) {
    const Move& m = list.moves[i];
    const int victim = board[m.toFile][m.toRank];
    if (ttMove != 0 && Pack(m) == ttMove)
      keys[i] = 1 << 30;
    else if (victim != kEmpty)
      keys[i] = (1 << 28) + kVictim[TypeOf(victim)] * 16 -
                kVictim[TypeOf(board[m.fromFile][m.fromRank])] / 64;
    else if (m == killers_[ply][0])
      keys[i] = (1 << 27) + 1;
    else if (m == killers_[ply][1])
      keys[i] = 1 << 27;
    else
      keys[i] = history_[Index(m.fromFile, m.fromRank)][Index(m.toFile, m.toRank)];
  }
}

// Brings the best-keyed remaining move to position i.
static void PickNext(MoveList& list, int* keys, int i) {
  int best = i;
  for (int j = i + 1; j < list.size; ++j)
    if (keys[j] > keys[best]) best = j;
  std::swap(list.moves[i], list.moves[best]);
  // Search reads keys[i] again to decide on reductions, so keys must travel with their moves.
  std::swap(keys[i], keys[best]);
}

int LevelSearch::Quiesce(int alpha, int beta, int ply, int checks) {
  if (Stopped()) return 0;
  ++nodes_;
  const bool us = pos_.RedToMove();
  const Grid& board = pos_.Board();
  if (CanTakeGeneral(board, us)) return kMate - ply;
  if (ply >= kMaxPly - 1) return Evaluate();
  // While the general can be taken, standing still is no option: every move is tried, a few
  // times along a line.
  const bool evade = checks > 0 && CanTakeGeneral(board, !us);
  // When evading, this loss stands if the move list is empty. Otherwise the static score replaces
  // it, since the side may decline every capture.
  int best = -(kMate - ply);
  MoveList list;
  if (evade) {
    GenerateMoves(board, us, list);
  } else {
    best = Evaluate();
    if (best >= beta) return best;
    alpha = std::max(alpha, best);
    GenerateCaptures(board, us, list);
  }
  int keys[kMaxMoves];
  Order(list, keys, ply, 0);
  for (int i = 0; i < list.size; ++i) {
    PickNext(list, keys, i);
    const Move& m = list.moves[i];
    const int captured = pos_.Make(m);
    // Facing generals score the same as a capture of the mover's general one ply on. Evasions by
    // either side draw on the same count of checks; at zero, just captures are tried.
    const int score = pos_.GeneralsFacing()
                          ? -(kMate - ply - 1)
                          : -Quiesce(-beta, -alpha, ply + 1, checks - (evade ? 1 : 0));
    pos_.Unmake(m, captured);
    // Must follow Unmake, or a stop would leave the move on the board.
    if (stopped_) return 0;
    if (score > best) {
      best = score;
      if (score > alpha) {
        alpha = score;
        if (alpha >= beta) break;
      }
    }
  }
  return best;
}

int LevelSearch::Search(int depth, int alpha, int beta, int ply, bool allowNull) {
  if (Stopped()) return 0;
  const bool us = pos_.RedToMove();
  if (CanTakeGeneral(pos_.Board(), us)) return kMate - ply;
  if (ply >= kMaxPly - 1) return Evaluate();
  const bool inCheck = CanTakeGeneral(pos_.Board(), !us);
  // A side in check gets an extra ply so that its replies are searched. The ply limit ends long
  // runs of checks: depth 0 is raised at ply 7 but goes to Quiesce at ply 8.
  if (inCheck && ply < 2 * depth + 8) ++depth;
  if (depth <= 0) return Quiesce(alpha, beta, ply, 3);
  ++nodes_;

  const bool pvNode = beta - alpha > 1;
  const std::uint64_t key = pos_.Key();
  std::uint16_t ttMove = 0;
  if (const Entry* e = Probe(key)) {
    ttMove = e->move;
    const int score = FromTable(e->score, ply);
    if (!pvNode && e->depth >= depth &&
        (e->bound == kExact || (e->bound == kLower && score >= beta) ||
         (e->bound == kUpper && score <= alpha)))
      return score;
  }

  // If passing still reaches beta, a real move very likely would too. Passing in check would lose
  // the general, and two passes running would prove little, hence the guards. A mate score after a
  // pass is no proof, so it is ignored.
  if (!pvNode && allowNull && !inCheck && depth >= 3 && Evaluate() >= beta) {
    pos_.MakeNull();
    const int score = -Search(depth - 3, -beta, -beta + 1, ply + 1, false);
    pos_.UnmakeNull();
    if (stopped_) return 0;
    if (score >= beta && score < kMateBound) return beta;
  }

  MoveList list;
  GenerateMoves(pos_.Board(), us, list);
  int keys[kMaxMoves];
  Order(list, keys, ply, ttMove);
  const int alphaStart = alpha;
  // Below even a lost position's score, so the first move always fills bestMove.
  int best = -kInfinity;
  Move bestMove;
  for (int i = 0; i < list.size; ++i) {
    PickNext(list, keys, i);
    const Move m = list.moves[i];
    const bool quiet = Quiet(pos_.Board(), m);
    const int captured = pos_.Make(m);
    int score;
    if (pos_.GeneralsFacing()) {
      score = -(kMate - ply - 1);
    } else if (i == 0) {
      score = -Search(depth - 1, -beta, -alpha, ply + 1, true);
    } else {
      // Late quiet moves are first tried shallower with a one-point window. At depth 6 the move at
      // index 12 gets 6 - 1 - 2 = 3 plies; if it beats alpha it is repeated at 5, then with the
      // full window if still below beta. The key test exempts killers and the table's move.
      int reduction = 0;
      if (depth >= 3 && i >= 3 && quiet && !inCheck && keys[i] < (1 << 27))
        reduction = i >= 10 ? 2 : 1;
      score = -Search(depth - 1 - reduction, -alpha - 1, -alpha, ply + 1, true);
      if (score > alpha && reduction > 0)
        score = -Search(depth - 1, -alpha - 1, -alpha, ply + 1, true);
      if (score > alpha && score < beta) score = -Search(depth - 1, -beta, -alpha, ply + 1, true);
    }
    pos_.Unmake(m, captured);
    if (stopped_) return 0;
    if (score > best) {
      best = score;
      bestMove = m;
      if (score > alpha) {
        alpha = score;
        if (alpha >= beta) {
          if (quiet) {
            if (!(killers_[ply][0] == m)) {
              killers_[ply][1] = killers_[ply][0];
              killers_[ply][0] = m;
            }
            int& h = history_[Index(m.fromFile, m.fromRank)][Index(m.toFile, m.toRank)];
            // The cap keeps history under the killers in Order and under the key limit for
            // reductions. Deeper cutoffs weigh more: depth 6 adds 36.
            h = std::min(h + depth * depth, 1 << 26);
          }
          break;
        }
      }
    }
  }
  if (list.size == 0) return -(kMate - ply);  // no move at all: the side has lost
  // Alpha may have risen during the loop, so alphaStart is what separates an exact score from an
  // upper bound.
  Store(key, depth, best,
        best >= beta        ? kLower
        : best > alphaStart ? kExact
                            : kUpper,
        bestMove, ply);
  return best;
}

SearchResult LevelSearch::Run(const MoveList& rootMoves, const int* bonus,
                              const Progress& progress) {
  const int n = rootMoves.size;
  // Root order: captures by value first, then as given; the best of each iteration moves up.
  std::vector<int> order(n);
  {
    MoveList copy = rootMoves;
    int keys[kMaxMoves];
    Order(copy, keys, 0, 0);
    for (int i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] > keys[b]; });
  }
  SearchResult result;
  result.move = rootMoves.moves[order[0]];
  for (int depth = 1; depth < kMaxPly - 8; ++depth) {
    int alpha = -kInfinity;
    int bestIndex = -1;
    int bestScore = -kInfinity;
    for (int k = 0; k < n; ++k) {
      const int i = order[k];
      const Move& m = rootMoves.moves[i];
      const int b = bonus ? bonus[i] : 0;
      const int captured = pos_.Make(m);
      int score;
      if (pos_.GeneralsFacing() || TypeOf(captured) == kGeneral) {
        score = TypeOf(captured) == kGeneral ? kMate : -(kMate - 1);
      } else if (k == 0) {
        score = b - Search(depth - 1, -kInfinity, -(alpha - b), 1, true);
      } else {
        // The bonus shifts the child's window, since b minus the child's score must beat alpha.
        // With alpha 20 and b 5 the child must score below -15, so the window is -16 to -15; a
        // child score of -30 gives 35 and a full search follows.
        score = b - Search(depth - 1, -(alpha - b) - 1, -(alpha - b), 1, true);
        if (score > alpha && !stopped_)
          score = b - Search(depth - 1, -kInfinity, -(alpha - b), 1, true);
      }
      pos_.Unmake(m, captured);
      if (stopped_) break;
      if (score > bestScore) {
        bestScore = score;
        bestIndex = k;
        alpha = std::max(alpha, score);
      }
    }
    // A move searched in full at a deeper iteration beats the last complete one.
    if (bestIndex >= 0) {
      // The previous best is searched first, so even an interrupted iteration has measured a
      // newcomer against it. The rotation keeps the others in order.
      result.move = rootMoves.moves[order[bestIndex]];
      result.score = bestScore;
      std::rotate(order.begin(), order.begin() + bestIndex, order.begin() + bestIndex + 1);
    }
    if (stopped_) break;
    result.depth = depth;
    if (progress) {
      result.nodes = nodes_;
      progress(result);
    }
    if (limits_.depth > 0 && depth >= limits_.depth) break;
    if (bestScore > kMateBound || bestScore < -kMateBound) break;
    if (limits_.nodes > 0 && nodes_ * 2 > limits_.nodes) break;
    if (Stopped()) break;
  }
  result.nodes = nodes_;
  return result;
}

std::vector<Move> LevelSearch::PrincipalVariation(const Move& first, int maxLength) {
  std::vector<Move> line;
  std::vector<std::pair<Move, int>> made;
  std::vector<std::uint64_t> seen{pos_.Key()};
  Move next = first;
  while (static_cast<int>(line.size()) < maxLength) {
    MoveList list;
    GenerateMoves(pos_.Board(), pos_.RedToMove(), list);
    // A table entry is just a hint, since keys can collide, so its move must be among the
    // generated ones before it is made.
    if (std::find(list.moves, list.moves + list.size, next) == list.moves + list.size) break;
    const int captured = pos_.Make(next);
    // Recorded before the tests below, so a move left out of the line is still unmade.
    made.emplace_back(next, captured);
    if (pos_.GeneralsFacing() || std::find(seen.begin(), seen.end(), pos_.Key()) != seen.end())
      break;
    line.push_back(next);
    seen.push_back(pos_.Key());
    if (TypeOf(captured) == kGeneral) break;
    const Entry* e = Probe(pos_.Key());
    if (!e || e->move == 0) break;
    next = Unpack(e->move);
  }
  // Undone in reverse, as each captured piece belongs to the board just before its move.
  for (auto it = made.rbegin(); it != made.rend(); ++it) pos_.Unmake(it->first, it->second);
  return line;
}

Grid MirrorBoard(const Grid& board) {
  Grid mirrored{};
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      // Rank 3 takes the piece from rank 8, and files stay put. Applying this twice gives the
      // first board back.
      const int code = board[f][kRanks + 1 - r];
      mirrored[f][r] = code == kEmpty  ? kEmpty
                       : IsBlack(code) ? code - kBlackOffset
                                       : code + kBlackOffset;
    }
  return mirrored;
}

namespace {

// The state seen from the other side: the boards turned over, the staged move with them.
GameState Mirrored(GameState s) {
  // The histories turn with the board so that all three positions stay comparable. A staged rank
  // of 0 is kept at 0.
  s.board = MirrorBoard(s.board);
  s.history1 = MirrorBoard(s.history1);
  s.history2 = MirrorBoard(s.history2);
  s.compFromRank = s.compFromRank ? kRanks + 1 - s.compFromRank : 0;
  s.compToRank = s.compToRank ? kRanks + 1 - s.compToRank : 0;
  return s;
}

// 入門 plays black only; as red it plays the board turned over.
int ChooseNoviceAsRed(GameState& state, RandomSource& random) {
  GameState turned = Mirrored(state);
  const int played = ChooseComputerMove(turned, random);
  state = Mirrored(turned);
  return played;
}

}  // namespace

namespace {

std::optional<Move> FirstGeneralCapture(const Grid& board, bool red, const MoveList& all) {
  const int enemyGeneral = red ? kBlackGeneral : kRedGeneral;
  for (int i = 0; i < all.size; ++i)
    if (board[all.moves[i].toFile][all.moves[i].toRank] == enemyGeneral) return all.moves[i];
  return std::nullopt;
}

}  // namespace

std::optional<Move> GeneralCapture(const Grid& board, bool red) {
  MoveList all;
  GenerateMoves(board, red, all);
  return FirstGeneralCapture(board, red, all);
}

namespace {

// The root a level weighs out of `listed`, the moves it may make at all.
LevelRoot RootOf(const MoveList& listed, const Grid& board, bool red, const Grid& history1,
                 const Grid& history2) {
  LevelRoot root;
  root.moves = listed;
  if (const std::optional<Move> capture = FirstGeneralCapture(board, red, root.moves)) {
    root.moves.moves[0] = *capture;
    root.moves.size = 1;
    root.kind = LevelRoot::kGeneralCapture;
    return root;
  }
  MoveList acceptable;
  Grid scratch = board;
  for (int i = 0; i < root.moves.size; ++i) {
    const Move& m = root.moves.moves[i];
    if (IsAcceptableMove(scratch, history1, history2, m.fromFile, m.fromRank, m.toFile, m.toRank))
      acceptable.moves[acceptable.size++] = m;
  }
  // When nothing is acceptable, the whole list and kAll remain, which lets the caller choose
  // between resigning and playing on.
  if (acceptable.size > 0) {
    root.moves = acceptable;
    root.kind = LevelRoot::kAcceptable;
  }
  return root;
}

}  // namespace

LevelRoot LevelRootMoves(const Grid& board, bool red, const Grid& history1, const Grid& history2) {
  MoveList all;
  GenerateMoves(board, red, all);
  return RootOf(all, board, red, history1, history2);
}

LevelRoot LevelRootMoves(const Grid& board, bool red, const Grid& history1, const Grid& history2,
                         RuleSet rules) {
  if (rules == RuleSet::kTakeTheGeneral) return LevelRootMoves(board, red, history1, history2);
  return RootOf(RuleRootMoves(board, red), board, red, history1, history2);
}

int ChooseLevelMove(GameState& state, RandomSource& random, Level level,
                    const std::atomic<bool>& stop, const SearchLimits& limits) {
  if (level == Level::kNovice)
    return limits.playsRed ? ChooseNoviceAsRed(state, random) : ChooseComputerMove(state, random);
  ++state.plyCount;
  const bool red = limits.playsRed;
  const Grid& board = state.board;
  const LevelRoot root = LevelRootMoves(board, red, state.history1, state.history2);
  if (root.kind == LevelRoot::kAll) return 0;
  Move chosen = root.moves.moves[0];
  if (root.moves.size > 1) {
    int bonus[kMaxMoves] = {};
    // The draw is below noise + 1, so noise itself can come up. A lone move uses no draws and no
    // search.
    if (limits.noise > 0)
      for (int i = 0; i < root.moves.size; ++i) bonus[i] = RandomBelow(random, limits.noise + 1);
    LevelSearch search(board, red, stop, limits);
    chosen = search.Run(root.moves, bonus).move;
  }
  StageComputerMove(state, chosen);
  return 1;
}

}  // namespace sorveta
