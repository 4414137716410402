// The engine's search against the exhaustive reference: the same stored move, the same value,
// the same draws, and the board put back, on positions from seeded random games.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/search.h"
#include "tests/engine/playouts.h"
#include "tests/engine/reference_search.h"
#include "tests/engine/scripted_random.h"
#include "tests/support/board_text.h"
#include "tests/support/scale.h"

namespace sorveta {
namespace {

using testing::FormatBoard;

struct Outcome {
  int value = 0;
  int move[4] = {};
  std::vector<int> draws;
  Grid board{};
};

struct Call {
  int depth = 4;
  int level = 1;
  int side = 1;
};

Outcome Run(GameState state, const Call& call, bool fromLeft, unsigned drawSeed, bool reference) {
  state.searchDepth = call.depth;
  testing::RecordingRandom random(drawSeed);
  Outcome out;
  if (reference)
    out.value = testing::ReferenceSearch(state, random, call.level, call.side, fromLeft);
  else
    out.value = fromLeft ? SearchFromLeft(state, random, call.level, call.side)
                         : SearchFromRight(state, random, call.level, call.side);
  out.move[0] = state.compFromFile;
  out.move[1] = state.compFromRank;
  out.move[2] = state.compToFile;
  out.move[3] = state.compToRank;
  out.draws = random.Draws();
  out.board = state.board;
  return out;
}

// Compares both scan orders; returns false (with a failure) at the first difference.
bool Compare(const GameState& state, const Call& call, unsigned drawSeed) {
  for (bool fromLeft : {true, false}) {
    const Outcome want = Run(state, call, fromLeft, drawSeed, true);
    const Outcome got = Run(state, call, fromLeft, drawSeed, false);
    const std::string where = std::string(fromLeft ? "from left" : "from right") + ", depth " +
                              std::to_string(call.depth) + ", level " + std::to_string(call.level) +
                              ", side " + std::to_string(call.side) + ", draw seed " +
                              std::to_string(drawSeed) + ", position\n" + FormatBoard(state.board);
    EXPECT_EQ(got.value, want.value) << where;
    EXPECT_EQ(std::vector<int>(got.move, got.move + 4), std::vector<int>(want.move, want.move + 4))
        << where;
    EXPECT_EQ(got.draws, want.draws) << where;
    EXPECT_EQ(FormatBoard(got.board), FormatBoard(state.board)) << where;
    EXPECT_EQ(FormatBoard(want.board), FormatBoard(state.board)) << where;
    if (::testing::Test::HasFailure()) return false;
  }
  return true;
}

// The positions of a run are the first of its seed's, so a share is a fixed slice of them.
int Scaled(int count) { return testing::Scaled(count, "positions"); }

GameState Prepare(const Grid& board, std::mt19937& rng) {
  GameState state = testing::StateWithBoard(board);
  testing::SetRandomHistory(state, rng);
  // Stale move fields, as a former computer move leaves them; only compFromFile is cleared.
  state.compFromRank = 3;
  state.compToFile = 7;
  state.compToRank = 9;
  return state;
}

void CompareMix(unsigned seed, int count, const testing::PlayoutMix& mix) {
  std::mt19937 rng(seed * 7919u + 1);
  int index = 0;
  for (const Grid& board : testing::BlackToMovePositions(seed, Scaled(count), mix)) {
    const GameState state = Prepare(board, rng);
    ASSERT_TRUE(Compare(state, Call{}, seed * 100003u + index++));
  }
}

TEST(SearchEquivalence, OpeningsAndMiddleGames) { CompareMix(11, 50, {1, 30, 0.0}); }
TEST(SearchEquivalence, LateMiddleGames) { CompareMix(12, 80, {30, 90, 0.1}); }
TEST(SearchEquivalence, EndgamesWithFewPieces) { CompareMix(13, 2000, {60, 200, 0.8}); }

// Positions in which one of the sides can take a general: black at the top (the search takes
// it and returns at once), or red just below it (checks).
TEST(SearchEquivalence, GeneralsInReach) {
  std::mt19937 rng(14);
  int compared = 0, blackTakes = 0, redTakes = 0;
  const int positions = Scaled(600);
  for (const Grid& board : testing::BlackToMovePositions(14, positions, {1, 120, 0.3})) {
    GameState state = Prepare(board, rng);
    bool black = false, red = false;
    for (const auto& m : testing::LegalMoves(board, false))
      black |= board[m.toFile][m.toRank] == kRedGeneral;
    for (const auto& m : testing::LegalMoves(board, true))
      red |= board[m.toFile][m.toRank] == kBlackGeneral;
    if (!black && !red) continue;
    ++compared;
    blackTakes += black;
    redTakes += red;
    ASSERT_TRUE(Compare(state, Call{}, 1400u + compared));
  }
  // One in thirty positions at least, of either kind: 20 of the full 600.
  EXPECT_GE(blackTakes, positions / 30);
  EXPECT_GE(redTakes, positions / 30);
}

// Other horizons and calls below level 1: red or black at the last level, a red node at level 1.
TEST(SearchEquivalence, OtherDepthsAndLevels) {
  const Call calls[] = {{1, 1, 1}, {1, 1, 0}, {2, 1, 1}, {2, 1, 0}, {3, 1, 1}, {3, 1, 0},
                        {4, 2, 0}, {4, 3, 1}, {4, 4, 0}, {4, 4, 1}, {4, 1, 0}};
  std::mt19937 rng(15);
  int index = 0;
  for (const Grid& board : testing::BlackToMovePositions(15, Scaled(80), {1, 150, 0.3})) {
    const GameState state = Prepare(board, rng);
    for (const Call& call : calls) ASSERT_TRUE(Compare(state, call, 1500u + index++));
  }
}

}  // namespace
}  // namespace sorveta
