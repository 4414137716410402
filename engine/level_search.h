#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/movegen.h"
#include "engine/position.h"
#include "engine/random.h"
#include "rules/game_clock.h"
#include "rules/game_end.h"
#include "rules/game_state.h"

namespace sorveta {

// 入門 is the four-ply search of ChooseComputerMove; the others are LevelSearch with a growing
// node budget.
enum class Level : int { kNovice = 0, kBeginner = 1, kIntermediate = 2, kAdvanced = 3 };

struct SearchLimits {
  std::int64_t nodes = 0;  // node budget; 0 for none
  int millis = 0;          // wall-clock cap; 0 for none
  int depth = 0;           // last iteration; 0 for none
  int noise = 0;           // each root move gets a bonus drawn from 0..noise
  bool playsRed = false;   // the window's computer plays black
  // When the millis began, in steady-clock milliseconds (SteadyMillis); 0: as the search starts.
  // A move on the clock counts from the start of the whole choice, the rules' judging included.
  std::int64_t since = 0;
};

// The steady clock the searches' time limits read, in milliseconds.
std::int64_t SteadyMillis();

// The budget of a level. Without the clock a search depends on nothing but the position, the
// draws and the budget, so matches and tests repeat exactly.
SearchLimits LevelLimits(Level level, bool withClock);
// A level's budget for a move on the players' clock: 初級 and 中級 keep their node budgets
// within the time; 上級 searches by time alone, its node budget lifted. The time is a share of
// the main time left, most of the increment, or the byoyomi less a margin, and never reaches the
// time to flag (nor the move cap) less the overhead, counted from now (`since`). 入門 is not
// asked: it plays as it always has.
SearchLimits ClockLimits(Level level, const ThinkingClock& clock);
// The time a side may think on its move by the clock, as ClockLimits divides it; at least 1.
Millis ThinkingBudget(const ThinkingClock& clock);

// A score that takes a general: kMateScore minus the plies to the taking (or to the point where
// the losing side has no move). Anything beyond kMateScoreBound is such a score.
inline constexpr int kMateScore = 30000;
inline constexpr int kMateScoreBound = kMateScore - 500;

struct SearchResult {
  Move move;
  int score = 0;  // for the side to move
  int depth = 0;  // deepest completed iteration
  std::int64_t nodes = 0;
};

// One search of one turn: iterative deepening, principal-variation alpha-beta with a
// transposition table, null move and late-move reductions, and a quiescence search over
// captures (all moves while the side's general can be taken). Taking a general wins, and a move
// that leaves the generals facing loses for the mover. Polls `stop` while it runs.
class LevelSearch {
 public:
  LevelSearch(const Grid& board, bool redToMove, const std::atomic<bool>& stop,
              const SearchLimits& limits);

  // Told of each iteration as it completes, on the searching thread.
  using Progress = std::function<void(const SearchResult&)>;

  // The best of rootMoves (not empty), each scored with bonus[i] added. When stopped before
  // any move has been searched, the first move in the search's own order.
  SearchResult Run(const MoveList& rootMoves, const int* bonus, const Progress& progress = {});

  // The line the table holds from the root with `first` at its head: each further move is the
  // table's move at the point reached, kept while it is a move of the side to move and the line
  // neither comes back to a point nor goes on past taking a general; at most maxLength moves.
  // For the Progress callback or after Run; the search's state is left as it was.
  std::vector<Move> PrincipalVariation(const Move& first, int maxLength);

 private:
  struct Entry {
    std::uint64_t key = 0;
    std::int16_t score = 0;
    std::uint16_t move = 0;
    std::int8_t depth = 0;
    std::uint8_t bound = 0;
  };
  static constexpr int kMaxPly = 96;

  int Search(int depth, int alpha, int beta, int ply, bool allowNull);
  int Quiesce(int alpha, int beta, int ply, int checks);
  bool Stopped();
  void Order(const MoveList& list, int* keys, int ply, std::uint16_t ttMove) const;
  Entry* Probe(std::uint64_t key);
  void Store(std::uint64_t key, int depth, int score, int bound, const Move& move, int ply);
  int Evaluate() const;

  Position pos_;
  const std::atomic<bool>& stop_;
  SearchLimits limits_;
  std::int64_t nodes_ = 0;
  bool stopped_ = false;
  std::int64_t deadline_ = 0;  // steady-clock milliseconds, 0 for none
  std::vector<Entry> table_;
  Move killers_[kMaxPly][2] = {};
  int history_[91][91] = {};
};

// The first move, in GenerateMoves order, by which `red` (or black) takes the enemy general.
// Unlike GeneralCapture(board) in engine/threat.h, which finds black's in the attackers' order
// for 入門, this is the order the stronger levels and the outside engines' opponent use.
std::optional<Move> GeneralCapture(const Grid& board, bool red);

// The moves a level weighs at the root, and why these.
struct LevelRoot {
  enum Kind {
    kGeneralCapture,  // the taking of the enemy general, alone
    kAcceptable,      // the moves IsAcceptableMove allows against the last two positions
    kAll,             // none is acceptable: every move (none at all when the side has none)
  };
  MoveList moves;
  Kind kind = kAll;
};

// `history1` and `history2` are the positions right after the mover's last two moves. A side
// that must name a move plays from kAll; ChooseLevelMove resigns there instead.
LevelRoot LevelRootMoves(const Grid& board, bool red, const Grid& history1, const Grid& history2);
// The same under `rules`: under kAsian only the moves IsLegalUnderRules allows are weighed.
LevelRoot LevelRootMoves(const Grid& board, bool red, const Grid& history1, const Grid& history2,
                         RuleSet rules);

// The computer's move at a level, staged as ChooseComputerMove stages it: counts the half-move,
// takes the enemy general when it can, else searches the moves that IsAcceptableMove allows;
// on 1 the move is in compFromFile..compToRank, history2 holds the former history1 and history1
// the position after the move, and the board is unchanged; on 0 the side has no playable move
// and resigns. 入門 is ChooseComputerMove itself (played on the board turned over when the
// computer has red). Touches nothing but `state`, `random` and `stop`, so it may run on a copy
// of the state on another thread.
int ChooseLevelMove(GameState& state, RandomSource& random, Level level,
                    const std::atomic<bool>& stop, const SearchLimits& limits);

// A game played by the Asian rules, as a level needs it to know the game's repetitions: where
// it began, who made the first half-move, and every half-move since.
struct RuleGame {
  Grid start{};
  bool blackFirst = false;
  std::vector<Move> moves;
  bool RedToMove() const { return (moves.size() % 2 == 0) != blackFirst; }
};

// What the rules make of the game after one more half-move of the side to move: the mover wins
// or loses at once (mate, stalemate, a perpetual), the game is drawn, or it goes on.
enum class RuleVerdict { kPlaysOn, kWins, kDraws, kLoses };
RuleVerdict JudgeRootMove(const RuleGame& game, const Move& move);

// The moves IsLegalUnderRules allows, in GenerateMoves order.
MoveList RuleRootMoves(const Grid& board, bool red);

// Below this score (for the side to move, about half a soldier down) a level takes a draw by
// the rules when one of its moves gives it; at or above, it plays on when it can.
inline constexpr int kTakeDrawBelow = -50;

// ChooseLevelMove under the Asian rules for the side to move after `game`, whose last board is
// state.board. Only moves the rules allow are played. 入門 keeps its own choice when the rules
// allow it, else plays a four-ply LevelSearch over the moves they allow (those IsAcceptableMove
// allows first). The stronger levels judge each move by JudgeRootMove: one that wins is played,
// one that loses (a perpetual) only when every move does; a move that draws is played when the
// best of the others, searched as ChooseLevelMove searches, scores below kTakeDrawBelow or there
// is no other. Returns 0 (resigns) only when the rules allow no move at all.
int ChooseRuleMove(GameState& state, RandomSource& random, Level level,
                   const std::atomic<bool>& stop, const SearchLimits& limits, const RuleGame& game);

// The level's judgement of the position for the side to move, in hundredths of a soldier
// (beyond ±kMateScoreBound a mate): a search without noise of the moves the rules allow, at
// the level's node budget (入門: four plies), deterministic unless stopped. -kMateScore when no
// move is left. Polls `stop`.
int LevelJudgement(const Grid& board, bool redToMove, Level level, const std::atomic<bool>& stop);

// The board seen from the other side: ranks turned over and colours swapped.
Grid MirrorBoard(const Grid& board);

}  // namespace sorveta
