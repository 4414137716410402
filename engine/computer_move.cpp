/*
 * Turns a position with black to move into one staged reply, trying three sources in order: a
 * capture of the red general, a search from a side drawn at random, and a plain scan. Each leaves
 * its move in the fields of GameState. The board is put back before staging, so that step starts
 * from the position on entry.
 */
#include "engine/computer_move.h"

#include <algorithm>

#include "engine/movegen.h"
#include "engine/search.h"
#include "engine/threat.h"
#include "rules/move.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

constexpr int kSearchDepth = 4;  // plies: black, red, black, red

}  // namespace

int FindFirstPlayableMove(GameState& state) {
  Grid& board = state.board;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = kRanks; r >= 1; --r) {
      if (!IsBlack(board[f][r])) continue;
      // 17 is enough for any piece: a chariot on an open board reaches 8 points along its rank and
      // 9 along its file.
      Move targets[17];
      int count = 0;
      ForEachTarget<false>(board, f, r, [&](int, int, int tf, int tr, int) {
        targets[count++] = {0, 0, static_cast<std::int8_t>(tf), static_cast<std::int8_t>(tr)};
        return false;
      });
      std::sort(targets, targets + count, [](const Move& a, const Move& b) {
        return a.toFile != b.toFile ? a.toFile < b.toFile : a.toRank > b.toRank;
      });
      for (int i = 0; i < count; ++i) {
        const int tf = targets[i].toFile;
        const int tr = targets[i].toRank;
        if (!IsAcceptableMove(board, state.history1, state.history2, f, r, tf, tr)) continue;
        state.compFromFile = f;
        state.compFromRank = r;
        state.compToFile = tf;
        state.compToRank = tr;
        return 1;
      }
    }
  return 0;
}

int ChooseComputerMove(GameState& state, RandomSource& random) {
  ++state.plyCount;
  const Grid saved = state.board;
  if (!FindGeneralCapture(state)) {
    // Files start at 1, so 0 means no move was stored; a value left from an earlier turn would
    // hide that from the test below.
    state.compFromFile = 0;
    state.searchDepth = kSearchDepth;
    if (RandomBelow(random, 2) == 1)
      SearchFromLeft(state, random, 1, 1);
    else
      SearchFromRight(state, random, 1, 1);
    if (state.compFromFile == 0 && !FindFirstPlayableMove(state)) return 0;
  }
  state.board = saved;
  StageComputerMove(state,
                    {state.compFromFile, state.compFromRank, state.compToFile, state.compToRank});
  return 1;
}

}  // namespace sorveta
