// The levels under the Asian rules: the moves they allow, the game's repetitions at the root, and
// the judgement a draw offer is answered by.
#include <algorithm>

#include "engine/level_search.h"
#include "rules/official_rules.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

// 入門's own search looks four plies ahead; so does its stand-in where the rules refuse its
// choice, with 初級's noise in place of its random scan order.
SearchLimits NoviceRuleLimits(bool red) {
  SearchLimits limits;
  limits.depth = 4;
  limits.nodes = 40000;
  limits.noise = 30;
  limits.playsRed = red;
  return limits;
}

bool Contains(const MoveList& list, const Move& m) {
  return std::find(list.moves, list.moves + list.size, m) != list.moves + list.size;
}

// Those of `moves` that IsAcceptableMove allows against the last two positions, or all of them
// when it allows none: the levels' own dislike of going back, kept under the rules.
MoveList PreferAcceptable(const MoveList& moves, const GameState& state) {
  MoveList acceptable;
  Grid scratch = state.board;
  for (int i = 0; i < moves.size; ++i) {
    const Move& m = moves.moves[i];
    if (IsAcceptableMove(scratch, state.history1, state.history2, m.fromFile, m.fromRank, m.toFile,
                         m.toRank))
      acceptable.moves[acceptable.size++] = m;
  }
  return acceptable.size > 0 ? acceptable : moves;
}

// The best of `moves` (not empty) as ChooseLevelMove searches them, noise drawn only when there
// is a choice; its score without the noise.
SearchResult SearchRoot(const Grid& board, bool red, const MoveList& moves, RandomSource& random,
                        const std::atomic<bool>& stop, const SearchLimits& limits) {
  int bonus[kMaxMoves] = {};
  if (limits.noise > 0 && moves.size > 1)
    for (int i = 0; i < moves.size; ++i) bonus[i] = RandomBelow(random, limits.noise + 1);
  LevelSearch search(board, red, stop, limits);
  SearchResult result = search.Run(moves, bonus);
  const auto chosen = std::find(moves.moves, moves.moves + moves.size, result.move);
  if (chosen != moves.moves + moves.size) result.score -= bonus[chosen - moves.moves];
  return result;
}

int ChooseNoviceRuleMove(GameState& state, RandomSource& random, const std::atomic<bool>& stop,
                         const SearchLimits& limits, const MoveList& legal) {
  GameState own = state;
  if (ChooseLevelMove(own, random, Level::kNovice, stop, limits) == 1 &&
      Contains(legal, {own.compFromFile, own.compFromRank, own.compToFile, own.compToRank})) {
    state = own;
    return 1;
  }
  ++state.plyCount;
  if (legal.size == 0) return 0;
  const bool red = limits.playsRed;
  const SearchResult result = SearchRoot(state.board, red, PreferAcceptable(legal, state), random,
                                         stop, NoviceRuleLimits(red));
  StageComputerMove(state, result.move);
  return 1;
}

}  // namespace

RuleVerdict JudgeRootMove(const RuleGame& game, const Move& move) {
  std::vector<Move> moves = game.moves;
  moves.push_back(move);
  const GameEnd end = JudgeGame(game.start, game.blackFirst, moves).end;
  if (!end.Over()) return RuleVerdict::kPlaysOn;
  if (end.result == GameResult::kDraw) return RuleVerdict::kDraws;
  return (end.result == GameResult::kRedWins) == game.RedToMove() ? RuleVerdict::kWins
                                                                  : RuleVerdict::kLoses;
}

MoveList RuleRootMoves(const Grid& board, bool red) {
  MoveList all, legal;
  GenerateMoves(board, red, all);
  for (int i = 0; i < all.size; ++i)
    if (IsLegalUnderRules(board, all.moves[i], red)) legal.moves[legal.size++] = all.moves[i];
  return legal;
}

int ChooseRuleMove(GameState& state, RandomSource& random, Level level,
                   const std::atomic<bool>& stop, const SearchLimits& limits,
                   const RuleGame& game) {
  const bool red = limits.playsRed;
  const MoveList legal = RuleRootMoves(state.board, red);
  if (level == Level::kNovice) return ChooseNoviceRuleMove(state, random, stop, limits, legal);
  ++state.plyCount;
  if (legal.size == 0) return 0;

  MoveList playsOn, draws, loses;
  for (int i = 0; i < legal.size; ++i) {
    const Move& m = legal.moves[i];
    switch (JudgeRootMove(game, m)) {
      case RuleVerdict::kWins:
        StageComputerMove(state, m);
        return 1;
      case RuleVerdict::kPlaysOn:
        playsOn.moves[playsOn.size++] = m;
        break;
      case RuleVerdict::kDraws:
        draws.moves[draws.size++] = m;
        break;
      case RuleVerdict::kLoses:
        loses.moves[loses.size++] = m;
        break;
    }
  }

  Move chosen;
  if (playsOn.size > 0) {
    const MoveList weighed = PreferAcceptable(playsOn, state);
    if (weighed.size == 1 && draws.size == 0) {
      chosen = weighed.moves[0];
    } else {
      const SearchResult best = SearchRoot(state.board, red, weighed, random, stop, limits);
      chosen = draws.size > 0 && best.score < kTakeDrawBelow ? draws.moves[0] : best.move;
    }
  } else if (draws.size > 0) {
    chosen = draws.moves[0];
  } else {
    // Every move loses by the rules: the one the search likes best.
    chosen = loses.size == 1 ? loses.moves[0]
                             : SearchRoot(state.board, red, loses, random, stop, limits).move;
  }
  StageComputerMove(state, chosen);
  return 1;
}

int LevelJudgement(const Grid& board, bool redToMove, Level level, const std::atomic<bool>& stop) {
  const MoveList moves = RuleRootMoves(board, redToMove);
  if (moves.size == 0) return -kMateScore;
  SearchLimits limits =
      level == Level::kNovice ? NoviceRuleLimits(redToMove) : LevelLimits(level, false);
  limits.noise = 0;
  limits.playsRed = redToMove;
  LevelSearch search(board, redToMove, stop, limits);
  return search.Run(moves, nullptr).score;
}

}  // namespace sorveta
