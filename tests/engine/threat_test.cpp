/*
 * Runs FindGeneralCapture on small drawn boards and checks which black piece it reports as able to
 * take the red general. The answer comes back in two parts: the return value says whether there is
 * a capture, and the four comp fields of the state hold the move. Boards with several attackers
 * fix the order of the tests, which is horse, chariot, cannon, soldier, while others show pieces
 * that stand near the general or in line with it without attacking. The board itself has to come
 * through the call unchanged.
 */
#include "engine/threat.h"

#include <gtest/gtest.h>

#include "tests/support/board_text.h"

namespace sorveta {
namespace {

// Rows are filled by position, so the field order matters. In the first row both the horse on
// (7,9) and the chariot on (5,3) attack the general on (5,10); 7, 9 is expected because horses are
// tested first.
struct Case {
  const char* name;
  // The ten literals of a row join into one string without separators, rank 1 first and file 1 at
  // the left. The square (7,9) is therefore character 8 * 9 + 6 = 78, counted from 0.
  const char* board;
  int fromFile, fromRank;  // the expected attacker; 0, 0 when none
};

// Each board has the red general (K) as the target and black's general out of the way.
const Case kCases[] = {
    {"horse before chariot",
     "...k....."
     "........."
     "....r...."
     "........."
     "........."
     "........."
     "........."
     "........."
     "......h.."
     "....K....",
     7, 9},
    {"horse table order, not file order",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "....K...."
     "..h...h..",
     7, 10},
    {"horse with its leg blocked",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     ".....Ah.."
     "....K....",
     0, 0},
    {"chariot ray stops at the first piece",
     "...k....."
     "........."
     "....r...."
     "........."
     "........."
     "........."
     "....P...."
     "........."
     "........."
     "....K....",
     0, 0},
    {"cannon next to the general is only a screen",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "...cK....",
     0, 0},
    {"cannon over a black cannon",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     ".c.cK....",
     2, 10},
    {"cannon over two pieces",
     "...k....."
     "........."
     "........."
     "........."
     "....c...."
     "........."
     "........."
     "....p...."
     "....A...."
     "....K....",
     0, 0},
    {"chariot ray toward file 9 before cannon and soldier",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "....p...."
     "c..AK...r",
     9, 10},
    {"chariot ray toward file 9 before the ray toward rank 1",
     "...k....."
     "........."
     "....r...."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "....K...r",
     9, 10},
    {"cannon before soldier",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "c..AKp...",
     1, 10},
    {"soldier below the general does not attack",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "....K...."
     "....p....",
     0, 0},
    {"soldier order: right, left, above",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "....p...."
     "...pKp..."
     ".........",
     6, 9},
    {"soldier order: left before above",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "....p...."
     "...pK...."
     ".........",
     4, 9},
    {"soldier above",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "....p...."
     "....K...."
     ".........",
     5, 8},
    {"general on rank 10, horse two ranks up and two files over",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "......h.."
     "........."
     "....K....",
     0, 0},
    {"horse from above through an empty leg",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "...h....."
     "........."
     "....K....",
     4, 8},
    {"no red general",
     "...k....."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "...h....."
     "........."
     ".........",
     0, 0},
};

TEST(FindGeneralCapture, AttackersInTestOrder) {
  // The checks inside are EXPECT, so a failing board doesn't stop the later ones, and the trace
  // names the board concerned.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    GameState state;
    state.board = testing::ParseBoard(c.board);
    const Grid before = state.board;
    // Marker values that no correct capture can leave behind: no row expects an attacker on (1,2),
    // and (3,4) is empty on every board. A hit that forgot to write the move would fail below.
    state.compFromFile = 1;
    state.compFromRank = 2;
    state.compToFile = 3;
    state.compToRank = 4;
    const int found = FindGeneralCapture(state);
    // Files count from 1, so a fromFile of 0 is enough to mean that no capture is expected.
    EXPECT_EQ(found, c.fromFile != 0 ? 1 : 0);
    if (c.fromFile != 0) {
      EXPECT_EQ(state.compFromFile, c.fromFile);
      EXPECT_EQ(state.compFromRank, c.fromRank);
      // The target is checked by the piece standing there, which spares the table its coordinates.
      // This also needs the move to be reported only, not played.
      EXPECT_EQ(state.board[state.compToFile][state.compToRank], kRedGeneral);
    } else {
      // Without a capture the fields must keep their former contents, so a caller can't rely on
      // them being cleared.
      EXPECT_EQ(state.compFromFile, 1);
      EXPECT_EQ(state.compFromRank, 2);
      EXPECT_EQ(state.compToFile, 3);
      EXPECT_EQ(state.compToRank, 4);
    }
    // Holds for both outcomes; comparing as text makes a failure print the two boards.
    EXPECT_EQ(testing::FormatBoard(state.board), testing::FormatBoard(before));
  }
}

}  // namespace
}  // namespace sorveta
