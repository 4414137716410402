/*
 * Checks how the computer, playing black, settles on a move and what it leaves in the game state.
 * Boards drawn as text have file 1 at the left and rank 1 at the top. The chosen move is stored in
 * the state and not made on the board; history1 holds the position it leads to. Taking the general
 * comes without a search, random draws set the order of the search, a plain scan steps in when the
 * search stores nothing, and resigning is what remains.
 */
#include "engine/computer_move.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/playouts.h"
#include "tests/engine/scripted_random.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

using testing::FormatBoard;
using testing::Move;
using testing::ParseBoard;
using testing::ScriptedRandom;
using testing::StagedMove;

GameState StateFor(const char* board) {
  GameState state = testing::StateWithBoard(ParseBoard(board));
  // Zero lets a test see whether a search ran: it stays 0 when the general is taken at once and is
  // 4 after the search on the two horses' board.
  state.searchDepth = 0;
  state.plyCount = 6;
  // Two earlier computer moves, told apart from every position of these tests.
  state.history1[1][1] = kBlackGeneral;
  state.history2[2][2] = kBlackGeneral;
  return state;
}

// After a normal return: the board as it was, history1 the board with the stored move made,
// history2 the former history1, one more half-move counted.
void ExpectStaged(const GameState& state, const GameState& before, const Move& move) {
  EXPECT_EQ(StagedMove(state), move);
  EXPECT_EQ(FormatBoard(state.board), FormatBoard(before.board));
  EXPECT_EQ(FormatBoard(state.history1), FormatBoard(After(before.board, move)));
  EXPECT_EQ(state.history2, before.history1);
  EXPECT_EQ(state.plyCount, before.plyCount + 1);
}

TEST(ChooseComputerMove, TakesTheRedGeneralWithoutSearchOrDraws) {
  GameState state = StateFor(
      "...k....."
      "........."
      "....r...."
      "........."
      "........."
      "........."
      "........."
      "........."
      "......h.."
      "....K....");
  state.compFromFile = 8;
  const GameState before = state;
  ScriptedRandom random({});
  EXPECT_EQ(ChooseComputerMove(state, random), 1);
  ExpectStaged(state, before, {7, 9, 5, 10});
  EXPECT_EQ(state.searchDepth, 0);
}

// Nothing can be taken within four plies and the horses stand alike on files 3 and 7, so the
// scan order drawn decides which horse moves.
TEST(ChooseComputerMove, TheDrawnScanOrderDecides) {
  const char* board =
      "..h.k.h.."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "...K.....";
  // Draws 1 and 7 pick the horse on file 3, 0 and 4 the one on file 7, so in these cases odd and
  // even give the two orders.
  struct Case {
    int draw;
    Move move;
  } const cases[] = {{1, {3, 1, 4, 3}}, {0, {7, 1, 8, 3}}, {7, {3, 1, 4, 3}}, {4, {7, 1, 8, 3}}};
  for (const Case& c : cases) {
    GameState state = StateFor(board);
    const GameState before = state;
    std::vector<int> draws(100, 0);
    draws[0] = c.draw;
    ScriptedRandom random(draws);
    EXPECT_EQ(ChooseComputerMove(state, random), 1);
    ExpectStaged(state, before, c.move);
    EXPECT_EQ(state.searchDepth, 4);
  }
}

TEST(ChooseComputerMove, PlaysTheFirstPlayableMoveWhenTheSearchStoresNone) {
  // Every move of the black general lets a red chariot take it.
  GameState state = StateFor(
      "...k....."
      "........."
      "........."
      "........."
      "...R....."
      "....R...."
      "........."
      "........."
      "........."
      ".....K...");
  // The general on file 4 can step to rank 2, still on one chariot's file, or to file 5, the
  // other's. Whichever order is drawn, the fallback scan reaches file 4 first and gives {4, 1, 4,
  // 2}; the three draws must be used up exactly.
  for (int order : {0, 1}) {
    GameState s = state;
    s.compFromFile = 9;
    ScriptedRandom random({order, 0, 0});
    EXPECT_EQ(ChooseComputerMove(s, random), 1);
    EXPECT_EQ(random.Remaining(), 0);
    ExpectStaged(s, state, {4, 1, 4, 2});
  }
}

TEST(ChooseComputerMove, ResignsWithoutAPlayableMove) {
  // The general's moves recreate the remembered positions or face the red general.
  GameState state = StateFor(
      "....k...."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "...K.....");
  // From file 5, rank 1, the general has three steps: file 6 and rank 2 would repeat history1 and
  // history2, and file 4 is open down to the red general. No move remains.
  state.history1 = After(state.board, {5, 1, 6, 1});
  state.history2 = After(state.board, {5, 1, 5, 2});
  state.compFromFile = 9;
  state.compFromRank = 8;
  const GameState before = state;
  ScriptedRandom random({1});
  // Resigning returns 0 and clears compFromFile, but leaves compFromRank at its old 8. It still
  // counts a half-move, and the histories do not shift.
  EXPECT_EQ(ChooseComputerMove(state, random), 0);
  EXPECT_EQ(state.plyCount, before.plyCount + 1);
  EXPECT_EQ(state.compFromFile, 0);
  EXPECT_EQ(state.compFromRank, 8);
  EXPECT_EQ(FormatBoard(state.board), FormatBoard(before.board));
  EXPECT_EQ(state.history1, before.history1);
  EXPECT_EQ(state.history2, before.history2);
}

TEST(ChooseComputerMove, NormalMovesFromPlayouts) {
  int index = 0;
  for (const Grid& board : testing::BlackToMovePositions(31, 12, {1, 60, 0.2})) {
    GameState state = testing::StateWithBoard(board);
    state.history1 = After(board, {5, 1, 5, 2});  // not a position of this game
    const GameState before = state;
    ClockRandom random;
    random.Seed(static_cast<unsigned>(++index));
    ASSERT_EQ(ChooseComputerMove(state, random), 1) << FormatBoard(board);
    // The move is not known beforehand, so it is read back from the state and checked by its
    // effect on history1.
    ExpectStaged(state, before, StagedMove(state));
    EXPECT_TRUE(IsBlack(board[state.compFromFile][state.compFromRank]));
    int changed = 0;
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r) changed += state.history1[f][r] != board[f][r];
    // One square is emptied and one filled; a capture also changes just these two.
    EXPECT_EQ(changed, 2);
  }
}

TEST(FindFirstPlayableMove, OriginsFromRank10UpAndTargetsFileByFile) {
  struct Case {
    const char* name;
    const char* board;
    Move move;
  } const cases[] = {
      {"of two pieces on one file, the one nearer rank 10 first",
       "...k....."
       "r........"
       "........."
       "........."
       "........."
       "........."
       "p........"
       "........."
       "........."
       ".....K...",
       {1, 7, 1, 8}},
      {"a target on a lower file before the forward step",
       "...k....."
       "........."
       "........."
       "........."
       "........."
       "........."
       ".p......."
       "........."
       "........."
       ".....K...",
       {2, 7, 1, 7}},
      {"within a file, targets from rank 10 up",
       "...k....."
       "........."
       "........."
       "........."
       "r........"
       "........."
       "........."
       "........."
       "........."
       ".....K...",
       {1, 5, 1, 10}},
  };
  // In the first case the soldier on rank 7 comes before the chariot on rank 2. In the second the
  // soldier, across the river, may go to {1, 7}, {2, 8} or {3, 7}, and the lowest file wins. In
  // the third the open file lets the chariot reach rank 10, the first target looked at.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state = testing::StateWithBoard(ParseBoard(c.board));
    const Grid before = state.board;
    EXPECT_EQ(FindFirstPlayableMove(state), 1);
    EXPECT_EQ(StagedMove(state), c.move);
    EXPECT_EQ(FormatBoard(state.board), FormatBoard(before));
  }
}

}  // namespace
}  // namespace sorveta
