/*
 * Tests two judgements on a position: whether the generals let play go on, and whether a black
 * candidate move may be chosen. CheckGenerals needs only a board, while IsAcceptableMove also gets
 * two earlier positions and refuses a move that repeats either or leaves the generals facing.
 * Tables of drawn boards fix the answers first; the last test then compares IsAcceptableMove with
 * an answer worked out on a copied board, over positions from random games.
 */
#include "rules/position_checks.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include "rules/legality.h"
#include "tests/rules/random_playouts.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

using testing::FormatBoard;
using testing::kStartBoard;
using testing::Move;
using testing::LegalMoves;
using testing::ParseBoard;
using testing::Play;
using testing::PlayoutPositions;

struct GeneralsCase {
  std::string_view board;
  int expected;
  std::string_view why;
};

// The generals are counted before the file is looked at. In the last row the file from (5, 1) to
// (5, 10) is empty between a black and a red general, yet the second red general on (4, 10) makes
// the answer kGeneralMissing. A total of two is not enough either: two red ones give the same
// answer.
const GeneralsCase kGeneralsCases[] = {
    {kStartBoard, kPlayOn, "both on file 5, but the soldiers on (5, 4) and (5, 7) stand between"},
    {"rheakaehr ......... .c.....c. p.p.p.p.p ......... "
     "......... P.P.P.P.P .C.....C. ......... RHEA.AEHR",
     kGeneralMissing, "red general gone"},
    {"rhea.aehr ......... .c.....c. p.p.p.p.p ......... "
     "......... P.P.P.P.P .C.....C. ......... RHEAKAEHR",
     kGeneralMissing, "black general gone"},
    {"rhea.aehr ......... .c.....c. p.p.p.p.p ......... "
     "......... P.P.P.P.P .C.....C. ......... RHEA.AEHR",
     kGeneralMissing, "no general at all"},
    {"....k.... ......... ......... ......... ......... "
     "......... ......... ......... ......... ....K....",
     kGeneralsFacing, "(5, 1) and (5, 10) with the whole file between them empty"},
    {"....k.... ....p.... ......... ......... ......... "
     "......... ......... ......... ......... ....K....",
     kPlayOn, "one black piece between, next to the black general"},
    {"....k.... ......... ......... ......... ......... "
     "......... ......... ......... ....R.... ....K....",
     kPlayOn, "one red piece between, next to the red general"},
    {"...k..... ......... ......... ......... ......... "
     "......... ......... ......... ......... ....K....",
     kPlayOn, "different files, nothing anywhere between"},
    {"...R.r... ...k..... ......... ......... ......... "
     "......... ......... .....K... ......... ...r.R...",
     kPlayOn, "different files, with pieces all around both generals"},
    {"......... ......... ...k..... ......... ......... "
     "......... ......... ...K..... ......... .........",
     kGeneralsFacing, "facing from the palaces' front corners, (4, 3) and (4, 8)"},
    {"....p.... ....k.... ......... ......... ......... "
     "......... ......... ....K.... ....P.... .........",
     kGeneralsFacing, "pieces behind the generals are not between them"},
    {"....K.... ......... ......... ......... ......... "
     "......... ......... ......... ......... ....K....",
     kGeneralMissing, "two red generals and no black one: the black general is missing"},
    {"....k.... ......... ......... ......... ......... "
     "......... ......... ......... ......... ...KK....",
     kGeneralMissing, "three generals are not exactly two"},
};

TEST(CheckGenerals, TableOfPositions) {
  for (const GeneralsCase& c : kGeneralsCases) {
    const Grid board = ParseBoard(c.board);
    EXPECT_EQ(CheckGenerals(board), c.expected) << c.why << "\n" << FormatBoard(board);
  }
}

// Tournament rules forbid both moves below; here they are legal and the game ends after them.
TEST(CheckGenerals, OpeningTheFileIsLegalAndLosesForTheMover) {
  Grid board = ParseBoard(
      "....k.... ......... ......... ......... ......... "
      "....R.... ......... ......... ......... ....K....");
  // The generals must not face each other before the move, so that the facing found afterwards can
  // only come from the chariot leaving file 5.
  ASSERT_EQ(CheckGenerals(board), kPlayOn);
  ASSERT_EQ(IsLegalRed(board, 5, 6, 1, 6, kChariot), 1);
  Play(board, {5, 6, 1, 6});
  EXPECT_EQ(CheckGenerals(board), kGeneralsFacing);
}

TEST(CheckGenerals, TakingTheGeneralIsAMoveLikeAnyOther) {
  // The chariot slides from (5, 8) along an empty file to (5, 1). Landing there removes the black
  // general and leaves only the red one on (4, 10).
  Grid board = ParseBoard(
      "....k.... ......... ......... ......... ......... "
      "......... ......... ....R.... ......... ...K.....");
  ASSERT_EQ(IsLegalRed(board, 5, 8, 5, 1, kChariot), 1);
  Play(board, {5, 8, 5, 1});
  EXPECT_EQ(CheckGenerals(board), kGeneralMissing);
}

// Black general (4, 1) and red general (4, 10); the black horse on (4, 5) is all that stands
// between them. Black chariot (7, 3), red chariot (7, 8), red soldier (6, 4).
constexpr std::string_view kFileHeldByHorse =
    "...k....."
    "........."
    "......r.."
    ".....P..."
    "...h....."
    "........."
    "........."
    "......R.."
    "........."
    "...K.....";

// Black general (5, 1), red general (4, 10), file 4 open; red chariot (5, 7).
constexpr std::string_view kOpenFileBeside =
    "....k...."
    "........."
    "........."
    "........."
    "........."
    "........."
    "....R...."
    "........."
    "........."
    "...K.....";

// What the history grids hold, relative to the position after the candidate.
enum class History {
  kZero,          // as set up when the window is created
  kAfter,         // exactly the position after the candidate
  kAfterBut1,     // the position after the candidate with one point changed
  kAfterJunkRim,  // the position after the candidate, with row 0 and column 0 not zero
  kBefore,        // the position before the candidate
};

// The arguments before and after are the board on either side of the candidate, so a table row can
// name a history without drawing another board. The grid starts zeroed, which is all kZero needs.
Grid MakeHistory(History kind, const Grid& before, const Grid& after) {
  Grid h{};
  switch (kind) {
    case History::kZero:
      break;
    case History::kAfter:
      h = after;
      break;
    case History::kAfterBut1:
      h = after;
      // Changes the point whatever it holds: an empty one gains a black soldier, an occupied one
      // is cleared. Writing one fixed value could match what is already there and leave the
      // history equal to after.
      h[9][5] = h[9][5] == kEmpty ? kBlackSoldier : kEmpty;
      break;
    case History::kAfterJunkRim:
      h = after;
      // These cells lie outside the points of play, which count from 1. A comparison starting at
      // index 0 would see a difference here and accept a move that the table expects to be
      // refused.
      h[0][0] = 99;
      h[0][5] = kRedChariot;
      h[3][0] = kBlackHorse;
      break;
    case History::kBefore:
      h = before;
      break;
  }
  return h;
}

// The two histories are recipes for MakeHistory, the later position first; expected is 1 for an
// accepted move and 0 for a refused one.
struct AcceptCase {
  std::string_view board;
  Move move;
  History history1, history2;
  int expected;
  std::string_view why;
};

using H = History;

// Each refused row has a single cause. Where the facing rule refuses, neither history equals the
// position after the move; where a history refuses, the horse still blocks file 4. For example,
// (4, 5) to (6, 4) clears the file between (4, 1) and (4, 10) and gives 0 though both histories
// are zero.
const AcceptCase kAcceptCases[] = {
    {kFileHeldByHorse, {7, 3, 7, 5}, H::kZero, H::kZero, 1,
     "histories still all zero: only the facing test can refuse"},
    {kFileHeldByHorse, {7, 3, 7, 5}, H::kAfter, H::kZero, 0,
     "repeats the position after the computer's latest move"},
    {kFileHeldByHorse, {7, 3, 7, 5}, H::kZero, H::kAfter, 0,
     "repeats the position after the computer's move before that"},
    {kFileHeldByHorse, {7, 3, 7, 5}, H::kAfterBut1, H::kAfterBut1, 1,
     "differs from each history in one point"},
    {kFileHeldByHorse, {7, 3, 7, 5}, H::kBefore, H::kAfterJunkRim, 0,
     "row 0 and column 0 take no part in the comparison"},
    {kFileHeldByHorse, {7, 3, 7, 8}, H::kBefore, H::kAfterBut1, 1, "a capture that repeats nothing"},
    {kFileHeldByHorse, {7, 3, 7, 8}, H::kAfter, H::kZero, 0,
     "a capture that repeats history1; the taken chariot must come back"},
    {kFileHeldByHorse, {4, 5, 6, 4}, H::kZero, H::kZero, 0,
     "takes the last piece off the file between the generals, capturing on the way"},
    {kFileHeldByHorse, {4, 5, 2, 6}, H::kBefore, H::kAfterBut1, 0,
     "takes the last piece off the file between the generals"},
    {kFileHeldByHorse, {4, 1, 5, 1}, H::kZero, H::kZero, 1,
     "the black general leaves the shared file"},
    {kOpenFileBeside, {5, 1, 4, 1}, H::kZero, H::kZero, 0,
     "the black general steps onto the red general's open file"},
    {kOpenFileBeside, {5, 1, 5, 2}, H::kZero, H::kZero, 1, "the generals stay on different files"},
    {kOpenFileBeside, {5, 1, 5, 2}, H::kBefore, H::kBefore, 1,
     "the position before the move is not a repetition of it"},
    {"...k..... ......... ......... ......... ......... "
     "......... ......... ......... ...r..... ...K.....",
     {4, 9, 4, 10}, H::kZero, H::kZero, 1,
     "no caller offers a capture of the general; with one general gone there is no file to face "
     "along, only the histories decide"},
};

TEST(IsAcceptableMove, TableOfCandidatesPutsTheBoardBack) {
  for (const AcceptCase& c : kAcceptCases) {
    Grid board = ParseBoard(c.board);
    const Grid before = board;
    Grid after = board;
    Play(after, c.move);
    const Grid history1 = MakeHistory(c.history1, before, after);
    const Grid history2 = MakeHistory(c.history2, before, after);
    const Move& m = c.move;
    EXPECT_EQ(IsAcceptableMove(board, history1, history2, m.fromFile, m.fromRank, m.toFile,
                               m.toRank),
              c.expected)
        << c.why << "\n"
        << FormatBoard(before);
    // The whole grid is compared, so a captured piece must be back as well as the moved one: after
    // trying (7, 3) to (7, 8), the red chariot has to stand on (7, 8) again.
    EXPECT_EQ(board, before) << c.why;
  }
}

// Over positions of random games, every legal black candidate against two histories that each
// repeat some candidate: the answer follows from the position after the move, and the board,
// rim included, comes back unchanged.
TEST(IsAcceptableMove, AgreesWithCopyingTheBoardOverRandomGames) {
  std::mt19937 rng(20240611);
  const auto& positions = PlayoutPositions();
  ASSERT_GT(positions.size(), 300u);
  int repeats = 0, facings = 0, accepted = 0;
  for (const Grid& position : positions) {
    const std::vector<Move> moves = LegalMoves(position, false);
    // Besides leaving nothing to test, an empty list would make the modulo below divide by zero.
    if (moves.empty()) continue;
    // Each history becomes the position after one randomly picked candidate, and the loop below
    // tries that same move again. Both picks may fall on the same move.
    Grid history1 = position, history2 = position;
    Play(history1, moves[rng() % moves.size()]);
    Play(history2, moves[rng() % moves.size()]);
    Grid board = position;
    board[0][0] = 7;  // the rim must survive too
    // Copied after the rim value is set, so the comparison in the loop covers that cell too.
    const Grid before = board;
    for (const Move& m : moves) {
      Grid after = position;
      Play(after, m);
      const int result =
          IsAcceptableMove(board, history1, history2, m.fromFile, m.fromRank, m.toFile, m.toRank);
      // This stands before the skip below, so a candidate that takes a general must restore the
      // board too. It ends the test at once, since the same board serves the later candidates.
      ASSERT_EQ(board, before) << "(" << m.fromFile << ", " << m.fromRank << ") -> ("
                               << m.toFile << ", " << m.toRank << ")\n"
                               << FormatBoard(position);
      if (CheckGenerals(after) == kGeneralMissing) continue;  // no caller offers these
      const bool repeat = SamePosition(after, history1) || SamePosition(after, history2);
      const bool facing = CheckGenerals(after) == kGeneralsFacing;
      ASSERT_EQ(result, repeat || facing ? 0 : 1)
          << "(" << m.fromFile << ", " << m.fromRank << ") -> (" << m.toFile << ", " << m.toRank
          << ")\n"
          << FormatBoard(position);
      repeats += repeat;
      // A move that both repeats and faces counts as a repeat only, so a total above zero proves
      // that facing alone got a move refused.
      facings += facing && !repeat;
      accepted += result;
    }
  }
  // Each way of answering must have been taken, or the run proves little.
  EXPECT_GT(repeats, 0);
  EXPECT_GT(facings, 0);
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace sorveta
