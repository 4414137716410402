#include "engine/search.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/engine/playouts.h"
#include "tests/engine/scripted_random.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

using testing::FormatBoard;
using testing::ParseBoard;
using testing::ScriptedRandom;

using Stored = testing::Move;

struct RootResult {
  int value;
  Stored move;
};

// A black search from level 1 at depth 4; the board must come back as it went in.
RootResult SearchRoot(GameState& state, RandomSource& random, bool fromLeft) {
  const Grid before = state.board;
  state.compFromFile = 0;
  const int value =
      fromLeft ? SearchFromLeft(state, random, 1, 1) : SearchFromRight(state, random, 1, 1);
  EXPECT_EQ(FormatBoard(state.board), FormatBoard(before));
  return {value, testing::StagedMove(state)};
}

// Two black horses placed alike on files 3 and 7; nothing can be taken within four plies, so
// every move scores its bonus only.
constexpr const char* kTwinHorses =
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

TEST(Search, EqualScoresKeepTheFirstMoveOfEachScanOrder) {
  GameState state = testing::StateWithBoard(ParseBoard(kTwinHorses));
  ScriptedRandom noBonus(std::vector<int>(200, 0));
  const RootResult left = SearchRoot(state, noBonus, true);
  const RootResult right = SearchRoot(state, noBonus, false);
  EXPECT_EQ(left.value, 0);
  EXPECT_EQ(right.value, 0);
  EXPECT_EQ(left.move, (Stored{3, 1, 4, 3}));
  EXPECT_EQ(right.move, (Stored{7, 1, 8, 3}));
}

// Black's moves in the left scan order: general (6,3)->(6,2) neither central nor forward;
// general (6,3)->(5,3) central; elephant (7,1)->(9,3) forward; elephant (7,1)->(5,3) central
// and forward. Nothing can be taken, so the first move with a bonus is stored, else the first.
constexpr const char* kFourKindsOfMove =
    "......e.."
    "........."
    ".....k..."
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    "...K.....";

struct BonusRun {
  Stored move;
  int value;
  int left;  // draws not consumed
};

BonusRun RunBonus(std::vector<int> draws) {
  GameState state = testing::StateWithBoard(ParseBoard(kFourKindsOfMove));
  ScriptedRandom random(draws);
  const RootResult r = SearchRoot(state, random, true);
  return {r.move, r.value, random.Remaining()};
}

constexpr Stored kNeither{6, 3, 6, 2};
constexpr Stored kCentral{6, 3, 5, 3};
constexpr Stored kForward{7, 1, 9, 3};
constexpr Stored kForwardCentral{7, 1, 5, 3};

TEST(Search, RootBonusOutcomesUnderFixedDraws) {
  // The draws count modulo 6; adding 6 * k must not change anything.
  int central = 0;
  for (int d = 0; d < 6; ++d) {
    const BonusRun run = RunBonus({d + 6 * d, 0, 0, 0});
    EXPECT_EQ(run.left, 0);
    EXPECT_EQ(run.value, d != 0 ? 1 : 0);
    central += run.move == kCentral;
    EXPECT_EQ(run.move, d != 0 ? kCentral : kNeither) << "draw " << d;
  }
  EXPECT_EQ(central, 5);

  int forward = 0;
  for (int d = 0; d < 6; ++d) {
    const BonusRun run = RunBonus({0, d + 12, 0, 0});
    EXPECT_EQ(run.left, 0);
    forward += run.move == kForward;
    EXPECT_EQ(run.move, d == 5 ? kForward : kNeither) << "draw " << d;
  }
  EXPECT_EQ(forward, 1);

  // A second draw is made only after a first draw of 0.
  int forwardCentral = 0;
  for (int d1 = 0; d1 < 6; ++d1)
    for (int d2 = 0; d2 < 6; ++d2) {
      std::vector<int> draws{0, 0, d1};
      if (d1 == 0) draws.push_back(d2);
      const BonusRun run = RunBonus(draws);
      EXPECT_EQ(run.left, 0);
      const bool expected = d1 != 0 || d2 == 5;
      forwardCentral += run.move == kForwardCentral;
      EXPECT_EQ(run.move, expected ? kForwardCentral : kNeither) << d1 << " " << d2;
    }
  EXPECT_EQ(forwardCentral, 31);

  // With every move earning its bonus, the first one keeps its place.
  EXPECT_EQ(RunBonus({1, 5, 1}).move, kCentral);
}

// The black general on (4,1) is attacked by the chariot on file 4 and has two moves, to (5,1)
// and (4,2), after each of which a red chariot takes it.
constexpr const char* kEveryMoveLosesTheGeneral =
    "...k....."
    "........."
    "........."
    "........."
    "...R....."
    "....R...."
    "........."
    "........."
    "........."
    ".....K...";

TEST(Search, NothingStoredWhenEveryMoveLosesTheGeneral) {
  GameState state = testing::StateWithBoard(ParseBoard(kEveryMoveLosesTheGeneral));
  for (bool fromLeft : {true, false}) {
    // (5,1) is central: one draw, which gives no bonus; (4,2) is forward: one draw.
    ScriptedRandom random({0, 5});
    const RootResult r = SearchRoot(state, random, fromLeft);
    EXPECT_EQ(r.value, -2000);
    EXPECT_EQ(r.move.fromFile, 0);
    EXPECT_EQ(random.Remaining(), 0);
  }
}

TEST(Search, NoAcceptableMoveReturnsMinus2000WithoutDrawing) {
  // The general's only moves recreate the two remembered positions or face the red general.
  GameState state =
      testing::StateWithBoard(ParseBoard("....k...."
                                         "........."
                                         "........."
                                         "........."
                                         "........."
                                         "........."
                                         "........."
                                         "........."
                                         "........."
                                         "...K....."));
  state.history1 = state.board;
  std::swap(state.history1[5][1], state.history1[6][1]);
  state.history2 = state.board;
  std::swap(state.history2[5][1], state.history2[5][2]);
  ScriptedRandom random({});
  const RootResult r = SearchRoot(state, random, true);
  EXPECT_EQ(r.value, -2000);
  EXPECT_EQ(r.move.fromFile, 0);
}

TEST(Search, RefusedRootMoveIsPassedOverForTheNextBest) {
  // Black's chariot, itself attacked, can take the red chariot (90) or the horse (40); with the
  // position after the first remembered, it takes the horse.
  GameState state =
      testing::StateWithBoard(ParseBoard("...k....."
                                         "........."
                                         "r.....H.."
                                         "........."
                                         "........."
                                         "........."
                                         "R........"
                                         "........."
                                         "........."
                                         ".....K..."));
  ScriptedRandom first(std::vector<int>(200, 0));
  EXPECT_EQ(SearchRoot(state, first, true).move, (Stored{1, 3, 1, 7}));
  state.history2 = state.board;
  state.history2[1][7] = kBlackChariot;
  state.history2[1][3] = kEmpty;
  ScriptedRandom second(std::vector<int>(200, 0));
  EXPECT_EQ(SearchRoot(state, second, true).move, (Stored{1, 3, 7, 3}));
}

// Values of single nodes below the root, where nothing is drawn.
TEST(Search, NodeValues) {
  struct Case {
    const char* name;
    const char* board;
    int level, side, value;
  } const cases[] = {
      // Red's chariot on (4,6) can take the black general on (4,1) or the chariot on (1,6).
      {"red takes the general at the last level: -500",
       "...k....."
       "........."
       "........."
       "........."
       "........."
       "r..R....."
       "........."
       "........."
       "........."
       ".....K...",
       4, 0, -500},
      {"red takes the general below the last level: -10000",
       "...k....."
       "........."
       "........."
       "........."
       "........."
       "r..R....."
       "........."
       "........."
       "........."
       ".....K...",
       2, 0, -10000},
      {"black at the last level admits nothing",
       "...k....."
       "........."
       "........."
       "........."
       "........."
       "r..R....."
       "........."
       "........."
       "........."
       ".....K...",
       4, 1, -2000},
      {"last level, red takes the dearest piece",
       "....k...."
       "........."
       "........."
       "........."
       "........."
       "r..Rc...."
       "........."
       "........."
       "........."
       ".....K...",
       4, 0, -90},
      {"last level without a red capture",
       "...k....."
       "........."
       "........."
       "........."
       "........."
       "........."
       "........."
       "........."
       "........."
       ".....K...",
       4, 0, 0},
      // The red soldier on (1,5) is lost whatever red does, yet the red node stays at 0.
      {"a red node never scores above 0",
       "r..k....."
       "........."
       "........."
       "........."
       "P.......r"
       "........."
       "........."
       "........."
       "........."
       ".....K...",
       2, 0, 0},
      // Black takes the red general at level 3 after any red move: 10000 below, 0 here.
      {"a red node does not take black's 10000",
       "...k....."
       "........."
       "...rrr..."
       "........."
       "........."
       "........."
       "........."
       "........."
       "........."
       "....K....",
       2, 0, 0},
      {"black takes the red general below the last level: 10000",
       "...k....."
       "........."
       "...rrr..."
       "........."
       "........."
       "........."
       "........."
       "........."
       "........."
       "....K....",
       3, 1, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state = testing::StateWithBoard(ParseBoard(c.board));
    const Grid before = state.board;
    ScriptedRandom random({});
    EXPECT_EQ(SearchFromLeft(state, random, c.level, c.side), c.value);
    EXPECT_EQ(SearchFromRight(state, random, c.level, c.side), c.value);
    EXPECT_EQ(FormatBoard(state.board), FormatBoard(before));
  }
}

}  // namespace
}  // namespace sorveta
