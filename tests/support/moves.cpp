/*
 * Lists, reads, plays and prints moves for tests, leaving legality and the playing of a move to
 * the rules code.
 */
#include "tests/support/moves.h"

#include "rules/legality.h"

namespace sorveta {

// The fields are small ints, printed as numbers.
std::ostream& operator<<(std::ostream& out, const Move& m) {
  return out << "(" << int{m.fromFile} << "," << int{m.fromRank} << ")->(" << int{m.toFile} << ","
             << int{m.toRank} << ")";
}

}  // namespace sorveta

namespace sorveta::testing {

std::vector<Move> LegalMoves(const Grid& board, bool red) {
  std::vector<Move> moves;
  // The nesting fixes the order of the result: by starting file, starting rank, target file, then
  // target rank. Moves from (1,1) therefore precede those from (1,2).
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      const int code = board[f][r];
      if (red ? !IsRed(code) : !IsBlack(code)) continue;
      for (int tf = 1; tf <= kFiles; ++tf)
        for (int tr = 1; tr <= kRanks; ++tr) {
          const int target = board[tf][tr];
          if (red ? IsRed(target) : IsBlack(target)) continue;
          // Each colour has its own rule function, which takes the piece type without its colour.
          const int legal = red ? IsLegalRed(board, f, r, tf, tr, TypeOf(code))
                                : IsLegalBlack(board, f, r, tf, tr, TypeOf(code));
          if (legal) moves.push_back({f, r, tf, tr});
        }
    }
  return moves;
}

Move StagedMove(const GameState& state) {
  return {state.compFromFile, state.compFromRank, state.compToFile, state.compToRank};
}

void Play(Grid& board, const Move& m) { PlayMove(board, m); }

}  // namespace sorveta::testing
