#pragma once

#include <random>
#include <vector>

#include "rules/game_state.h"
#include "rules/legality.h"
#include "rules/official_rules.h"
#include "rules/pieces.h"

namespace sorveta::testing {

// How a side picks its moves in a generated game, to steer games to the rules' edges.
enum class Steer {
  kRandom,   // any legal move
  kShuffle,  // back where it came from when it can: repetitions
  kCheck,    // a check when it has one: perpetual checks
  kChase,    // a move that attacks a piece of the other side: chases
  kQuiet,    // no capture when it can help it: the 50-move rule
  kTake,     // a capture when it has one: bare material, mate and stalemate
  kHound,    // back where it came from when that attacks, else any attack: a chase in a cycle
};

struct RuleGame {
  Grid start{};
  bool blackFirst = false;
  std::vector<Move> moves;
};

// Whether the piece moved by `m` attacks a piece of the other side, its general aside, afterwards.
inline bool Attacks(const Grid& after, const Move& m, bool red) {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (IsOwn(after[f][r], !red) && TypeOf(after[f][r]) != kGeneral &&
          IsLegalMove(after, Move{m.toFile, m.toRank, f, r}, red))
        return true;
  return false;
}

// A game of legal moves by the rules from a start chosen by the seed, red and black each steered
// as given (sometimes at random instead), after `opening` half-moves that take what they can,
// until the rules end it or maxPlies are played.
inline RuleGame SteeredGame(unsigned seed, Steer red, Steer black, int maxPlies, int opening = 0) {
  std::mt19937 rng(seed);
  RuleGame game;
  PlaceStartPosition(game.start, static_cast<Handicap>(seed % 3));
  game.blackFirst = seed % 7 == 3;
  Grid board = game.start;
  for (int ply = 0; ply < maxPlies; ++ply) {
    const bool side = (ply % 2 == 0) != game.blackFirst;
    const std::vector<Move> legal = RuleLegalMoves(board, side);
    if (legal.empty()) break;
    const Steer steer = ply < opening    ? Steer::kTake
                        : rng() % 8 == 0 ? Steer::kRandom
                        : side           ? red
                                         : black;
    std::vector<Move> preferred, second;
    const std::size_t n = game.moves.size();
    for (const Move& m : legal) {
      const Grid after = After(board, m);
      const bool capture = board[m.toFile][m.toRank] != kEmpty;
      bool wanted = false;
      const bool back = n >= 2 && m == Move{game.moves[n - 2].toFile, game.moves[n - 2].toRank,
                                            game.moves[n - 2].fromFile, game.moves[n - 2].fromRank};
      switch (steer) {
        case Steer::kRandom:
          break;
        case Steer::kShuffle:
          wanted = back;
          break;
        case Steer::kHound:
          if (!capture && Attacks(after, m, side)) (back ? preferred : second).push_back(m);
          break;
        case Steer::kCheck:
          wanted = InCheck(after, !side);
          break;
        case Steer::kChase:
          wanted = !capture && Attacks(after, m, side);
          break;
        case Steer::kQuiet:
          wanted = !capture;
          break;
        case Steer::kTake:
          wanted = capture;
          break;
      }
      if (wanted) preferred.push_back(m);
    }
    const std::vector<Move>& pool = !preferred.empty() ? preferred
                                    : !second.empty()  ? second
                                                       : legal;
    const Move m = pool[rng() % pool.size()];
    game.moves.push_back(m);
    PlayMove(board, m);
    if (JudgeGame(game.start, game.blackFirst, game.moves).end.Over()) break;
  }
  return game;
}

}  // namespace sorveta::testing
