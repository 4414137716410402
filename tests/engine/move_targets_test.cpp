/*
 * Checks the list of points a piece can go to, together with the flag that says whether the move
 * leaves its own general safe. One test compares hand-worked boards, flags included; the other
 * rebuilds the points for every piece on a set of boards from the legality predicates and leaves
 * the flags aside. Both sort the lists by point first, so the order in which MoveTargets returns
 * them does not matter.
 */
#include "engine/move_targets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/movegen.h"
#include "rules/legality.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

using testing::ParseBoard;

// One worked position; the name is shown when a check fails.
struct Case {
  const char* name;
  const char* board;
  int file, rank;                    // the piece whose targets are listed
  std::vector<MoveTarget> expected;  // in any order
  bool redInReach, blackInReach;     // whether the other side can take it, before any move
};

// In the first case the red chariot on (5, 8) shields its general on (5, 10) from the chariot on
// (5, 3). Moves along file 5, up to taking that chariot, stay safe, while the eight along rank 8
// open the file. In the last case the horse on (7, 9) reaches the red general on (5, 10), so every
// move is unsafe except (5, 1), which takes the black general and ends the game.
const Case kCases[] = {
    {"a chariot pinned on its general's file keeps to the file",
     "...k....."
     "........."
     "....r...."
     "........."
     "........."
     "........."
     "........."
     "....R...."
     "........."
     "....K....",
     5, 8,
     {{5, 9, true}, {5, 7, true}, {5, 6, true}, {5, 5, true}, {5, 4, true}, {5, 3, true},
      {1, 8, false}, {2, 8, false}, {3, 8, false}, {4, 8, false},
      {6, 8, false}, {7, 8, false}, {8, 8, false}, {9, 8, false}},
     false, false},
    {"a general steps beside an unguarded chariot and takes it, but not onto an open file",
     ".....k..."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "........."
     "...rK...."
     ".........",
     5, 9,
     {{4, 9, true}, {5, 8, true}, {5, 10, true}, {6, 9, false}},
     true, false},
    {"a guarded chariot may not be taken safely",
     ".....k..."
     "........."
     "........."
     "........."
     "........."
     "........."
     "...r....."
     "........."
     "...rK...."
     ".........",
     5, 9,
     {{4, 9, false}, {5, 8, true}, {5, 10, true}, {6, 9, false}},
     true, false},
    {"the last piece between the generals leaves the file only to face them",
     "....k...."
     "........."
     "........."
     "........."
     "....P...."
     "........."
     "........."
     "........."
     "........."
     "....K....",
     5, 5,
     {{5, 4, true}, {4, 5, false}, {6, 5, false}},
     false, false},
    {"black's advisor pinned by a chariot",
     "....k...."
     "....a...."
     "........."
     "........."
     "........."
     "........."
     "........."
     "....R...."
     "........."
     "...K.....",
     5, 2,
     {{4, 1, false}, {6, 1, false}, {4, 3, false}, {6, 3, false}},
     false, false},
    {"taking the general is safe whatever reaches one's own",
     "....k...."
     "........."
     "........."
     "........."
     "....R...."
     "........."
     "........."
     "........."
     "......h.."
     "....K....",
     5, 5,
     {{5, 4, false}, {5, 3, false}, {5, 2, false}, {5, 1, true},
      {1, 5, false}, {2, 5, false}, {3, 5, false}, {4, 5, false},
      {6, 5, false}, {7, 5, false}, {8, 5, false}, {9, 5, false},
      {5, 6, false}, {5, 7, false}, {5, 8, false}, {5, 9, false}},
     true, true},
};

// Ignores the safe flag. Each point appears once in a list, so file and rank are enough to fix the
// order.
bool ByPoint(const MoveTarget& a, const MoveTarget& b) {
  return a.file != b.file ? a.file < b.file : a.rank < b.rank;
}

TEST(MoveTargets, ListsEveryTargetWithItsSafety) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Grid board = ParseBoard(c.board);
    std::vector<MoveTarget> got = MoveTargets(board, c.file, c.rank);
    std::vector<MoveTarget> expected = c.expected;
    std::sort(got.begin(), got.end(), ByPoint);
    std::sort(expected.begin(), expected.end(), ByPoint);
    EXPECT_EQ(got, expected);
    // The second argument names the side that takes: false asks whether black can take the red
    // general, true the reverse.
    EXPECT_EQ(CanTakeGeneral(board, false), c.redInReach);
    EXPECT_EQ(CanTakeGeneral(board, true), c.blackInReach);
  }
}

// The targets are exactly the presses a selected piece accepts: not onto its own side, and
// allowed by the legality predicate of its colour.
TEST(MoveTargets, AreTheMovesThePredicatesAllow) {
  // The opening, the worked cases and a fuller middle-game position give the predicates both
  // crowded and open boards.
  std::vector<Grid> boards{ParseBoard(testing::kStartBoard)};
  for (const Case& c : kCases) boards.push_back(ParseBoard(c.board));
  boards.push_back(ParseBoard(
      "r..akae.r"
      "....h...."
      ".c..e..c."
      "p.p.H.p.p"
      "........."
      "..C...P.."
      "P.P.P...P"
      "....C...."
      ".R...R..."
      "..EAKAEH."));
  for (const Grid& board : boards)
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r) {
        const int code = board[f][r];
        if (code == kEmpty) {
          // An empty point is a valid question and must give an empty list.
          EXPECT_TRUE(MoveTargets(board, f, r).empty());
          continue;
        }
        const bool red = IsRed(code);
        std::vector<MoveTarget> expected;
        for (int tf = 1; tf <= kFiles; ++tf)
          for (int tr = 1; tr <= kRanks; ++tr) {
            const int there = board[tf][tr];
            // Points held by the piece's own side are left out here, before the predicate is
            // asked.
            if (there != kEmpty && IsRed(there) == red) continue;
            // Each colour has its own predicate, and both take the piece's type without its
            // colour.
            const int legal = red ? IsLegalRed(board, f, r, tf, tr, TypeOf(code))
                                  : IsLegalBlack(board, f, r, tf, tr, TypeOf(code));
            // The flag keeps its default, which has to be true to match the value set on the other
            // list below.
            if (legal) expected.push_back({tf, tr});
          }
        std::vector<MoveTarget> got = MoveTargets(board, f, r);
        for (MoveTarget& t : got) t.safe = true;  // only the points are compared here
        std::sort(got.begin(), got.end(), ByPoint);
        EXPECT_EQ(got, expected) << "piece " << code << " at " << f << "," << r << "\n"
                                 << testing::FormatBoard(board);
      }
}

}  // namespace
}  // namespace sorveta
