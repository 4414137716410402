// A state made anywhere, without the window's tables, plays as the window's own: the movement
// and the piece values the computer reads are constants of the engine.
#include <gtest/gtest.h>

#include "engine/computer_move.h"
#include "tests/engine/playouts.h"
#include "tests/engine/scripted_random.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

TEST(ChooseComputerMove, ADefaultMadeStateChoosesAsAFilledOne) {
  std::mt19937 rng(31);
  int moved = 0;
  for (const Grid& board : testing::BlackToMovePositions(29, 40, {1, 100, 0.3})) {
    GameState bare;
    bare.board = board;
    testing::SetRandomHistory(bare, rng);
    GameState filled = bare;
    FillTables(filled);
    testing::RecordingRandom bareDraws(moved), filledDraws(moved);
    const int a = ChooseComputerMove(bare, bareDraws);
    const int b = ChooseComputerMove(filled, filledDraws);
    ASSERT_EQ(a, b) << testing::FormatBoard(board);
    ASSERT_EQ(testing::StagedMove(bare), testing::StagedMove(filled))
        << testing::FormatBoard(board);
    EXPECT_EQ(bare.history1, filled.history1);
    EXPECT_EQ(bareDraws.Draws(), filledDraws.Draws());
    moved += a;
  }
  EXPECT_GT(moved, 30);
}

}  // namespace
}  // namespace sorveta
