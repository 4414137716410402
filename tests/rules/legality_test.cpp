/*
 * Tests IsLegalRed and IsLegalBlack in three ways: against a table of worked cases, against a
 * second statement of the rules written as a move generator, and against each other on mirrored
 * boards. The routines judge one step of a given piece type, and the cases record how little else
 * they read: not the piece on the origin, not the colour of the target, not whether the own
 * general is left attacked. The last two tests sweep the positions of random games and count the
 * legal answers, so an empty sweep cannot pass unnoticed.
 */
#include "rules/legality.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "tests/rules/random_playouts.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

using testing::FormatBoard;
using testing::kStartBoard;
using testing::Mirrored;
using testing::ParseBoard;
using testing::PlayoutPositions;

enum class Side { kRed, kBlack };

// The side and the type come from the caller, not from the board. The type is the plain 1 to 7 for
// black as well, without the offset of black's piece codes.
int Ask(Side side, const Grid& board, int ff, int fr, int tf, int tr, int type) {
  return side == Side::kRed ? IsLegalRed(board, ff, fr, tf, tr, type)
                            : IsLegalBlack(board, ff, fr, tf, tr, type);
}

// Turns rank 10 into 1 and 7 into 4; applied twice it gives the rank back. Files stay as they are.
constexpr int Flip(int rank) { return kRanks + 1 - rank; }

// A red general out on (4, 7) and a red advisor on (3, 9): places that play never reaches.
constexpr std::string_view kStrayPalacePieces =
    "....k...."
    "........."
    "........."
    "........."
    "........."
    "........."
    "...K....."
    "........."
    "..A......"
    ".........";

// The red chariot on (5, 8) alone shields its general from the black chariot on (5, 3); a second
// black chariot watches file 6, and the black general stands on the open file 4.
constexpr std::string_view kExposedGeneral =
    "...k....."
    "........."
    "....r...."
    "........."
    ".....r..."
    "........."
    "........."
    "....R...."
    "........."
    "....K....";

// Red elephants on (3, 6) and (3, 10); a red horse on (4, 9), the eye of (3, 10) -> (5, 8).
constexpr std::string_view kElephants =
    "....k...."
    "........."
    "........."
    "........."
    "........."
    "..E......"
    "........."
    "........."
    "...H....."
    "..E.K....";

// A black soldier on (2, 9) is the leg of the red horse on (2, 10) for its forward strides.
constexpr std::string_view kHorseLeg =
    "....k...."
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    ".p......."
    ".H..K....";

// Rank 8: red cannon (2, 8), red soldiers (4, 8) and (6, 8), black soldier (8, 8).
constexpr std::string_view kCannonRank =
    "....k...."
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    ".C.P.P.p."
    "........."
    "....K....";

// The field order is the order of each row in the table below. Its text views point at literals or
// constants, which outlive the tests, and why is printed when a case fails.
struct Case {
  std::string_view board;
  Side side;
  int type;
  int fromFile, fromRank, toFile, toRank;
  int expected;
  std::string_view why;
};

constexpr Side R = Side::kRed;
constexpr Side B = Side::kBlack;

// Moves that tournament rules judge differently are marked "not tournament rules" so that nobody
// "fixes" them: this program leaves them to CheckGenerals and to its callers on purpose.
const Case kCases[] = {
    // General
    {kStartBoard, R, kGeneral, 5, 10, 5, 9, 1, "one step forward inside the palace"},
    {kStartBoard, R, kGeneral, 5, 10, 4, 10, 1, "the board is not read: own advisor on the target"},
    {kStartBoard, R, kGeneral, 5, 10, 6, 10, 1, "the board is not read: own advisor on the target"},
    {kStartBoard, R, kGeneral, 6, 9, 7, 9, 0, "target outside the palace"},
    {kStartBoard, R, kGeneral, 5, 8, 5, 7, 0, "target in front of the palace"},
    {kStartBoard, R, kGeneral, 5, 10, 5, 8, 0, "two points at once"},
    {kStartBoard, R, kGeneral, 5, 10, 4, 9, 0, "diagonal"},
    {kStartBoard, B, kGeneral, 5, 1, 5, 2, 1, "black's palace is ranks 1..3"},
    {kStartBoard, B, kGeneral, 5, 3, 5, 4, 0, "black's palace ends at rank 3"},
    {kStrayPalacePieces, R, kGeneral, 4, 7, 4, 8, 1,
     "not tournament rules: only the target is tested, an origin outside the palace is not"},
    {kStrayPalacePieces, R, kGeneral, 4, 7, 5, 7, 0, "target outside the palace"},
    {kExposedGeneral, R, kGeneral, 5, 10, 6, 10, 1,
     "not tournament rules: stepping onto a file a black chariot holds is allowed"},
    {kExposedGeneral, R, kGeneral, 5, 10, 4, 10, 1,
     "not tournament rules: facing the black general on an open file is legal; CheckGenerals "
     "then makes the mover lose"},
    // Advisor
    {kStartBoard, R, kAdvisor, 4, 10, 5, 9, 1, "diagonal into the palace centre"},
    {kStartBoard, R, kAdvisor, 4, 10, 3, 9, 0, "target outside the palace"},
    {kStartBoard, R, kAdvisor, 5, 9, 4, 8, 1, "any palace corner from the centre"},
    {kStartBoard, R, kAdvisor, 5, 9, 6, 8, 1, "any palace corner from the centre"},
    {kStartBoard, R, kAdvisor, 5, 9, 4, 10, 1, "the board is not read: own advisor on the target"},
    {kStartBoard, R, kAdvisor, 5, 9, 6, 10, 1, "the board is not read: own advisor on the target"},
    {kStartBoard, R, kAdvisor, 5, 9, 5, 8, 0, "straight, not diagonal"},
    {kStartBoard, R, kAdvisor, 4, 8, 6, 10, 0, "two diagonal points"},
    {kStrayPalacePieces, R, kAdvisor, 3, 9, 4, 8, 1,
     "not tournament rules: an origin outside the palace is not tested"},
    {kStrayPalacePieces, R, kAdvisor, 3, 9, 2, 8, 0, "target outside the palace"},
    {kStartBoard, B, kAdvisor, 6, 1, 5, 2, 1, "black's palace"},
    {kStartBoard, B, kAdvisor, 6, 3, 7, 4, 0, "out of black's palace"},
    // Elephant
    {kStartBoard, R, kElephant, 3, 10, 5, 8, 1, "eye (4, 9) empty"},
    {kElephants, R, kElephant, 3, 10, 5, 8, 0, "eye (4, 9) occupied"},
    {kElephants, R, kElephant, 3, 10, 1, 8, 1, "eye (2, 9) empty"},
    {kElephants, R, kElephant, 3, 6, 5, 4, 0, "across the river"},
    {kElephants, R, kElephant, 3, 6, 1, 4, 0, "across the river"},
    {kElephants, R, kElephant, 3, 6, 5, 8, 1, "back within its own half"},
    {kElephants, R, kElephant, 3, 10, 4, 9, 0, "one diagonal point only"},
    {kStartBoard, R, kElephant, 3, 10, 3, 6, 0, "straight"},
    {kStartBoard, B, kElephant, 3, 5, 5, 7, 0, "black elephant across the river"},
    {kStartBoard, B, kElephant, 3, 1, 5, 3, 1, "black elephant, eye (4, 2) empty"},
    // Horse
    {kStartBoard, R, kHorse, 2, 10, 3, 8, 1, "leg (2, 9) empty"},
    {kStartBoard, R, kHorse, 2, 10, 1, 8, 1, "leg (2, 9) empty"},
    {kStartBoard, R, kHorse, 2, 10, 4, 9, 0, "leg (3, 10) holds the elephant"},
    {kHorseLeg, R, kHorse, 2, 10, 3, 8, 0, "leg (2, 9) holds a piece of either colour"},
    {kHorseLeg, R, kHorse, 2, 10, 1, 8, 0, "leg (2, 9) holds a piece of either colour"},
    {kHorseLeg, R, kHorse, 2, 10, 4, 9, 1, "leg (3, 10) empty"},
    {kHorseLeg, R, kHorse, 2, 10, 3, 9, 0, "not a horse's stride"},
    {kStartBoard, B, kHorse, 2, 1, 3, 3, 1, "black horse, leg (2, 2) empty"},
    {kStartBoard, B, kHorse, 2, 1, 4, 2, 0, "black horse, leg (3, 1) holds the elephant"},
    // Chariot
    {kStartBoard, R, kChariot, 1, 10, 1, 8, 1, "open file"},
    {kStartBoard, R, kChariot, 1, 10, 1, 7, 1,
     "the target's colour is not read: an own soldier stands there"},
    {kStartBoard, R, kChariot, 1, 10, 1, 6, 0, "the soldier on (1, 7) is in the way"},
    {kStartBoard, R, kChariot, 1, 10, 2, 10, 1, "the target's colour is not read: own horse"},
    {kStartBoard, R, kChariot, 1, 10, 3, 10, 0, "the horse on (2, 10) is in the way"},
    {kStartBoard, R, kChariot, 1, 10, 2, 9, 0, "diagonal"},
    {kStartBoard, R, kChariot, 5, 5, 5, 6, 1,
     "the origin is not read: an empty origin is the caller's to refuse"},
    {kExposedGeneral, R, kChariot, 5, 8, 1, 8, 1,
     "not tournament rules: moving the only shield away leaves the own general attacked"},
    {kStartBoard, B, kChariot, 1, 1, 1, 3, 1, "black chariot, open file"},
    {kStartBoard, B, kChariot, 1, 1, 1, 5, 0, "black chariot, soldier (1, 4) in the way"},
    // Cannon
    {kStartBoard, R, kCannon, 2, 8, 2, 1, 1, "takes the horse over one screen, the black cannon"},
    {kStartBoard, R, kCannon, 2, 8, 5, 8, 1, "to an empty point along an open rank"},
    {kStartBoard, R, kCannon, 2, 8, 2, 3, 0, "a capture needs a screen"},
    {kStartBoard, R, kCannon, 2, 8, 2, 2, 0, "a move to an empty point must not jump"},
    {kCannonRank, R, kCannon, 2, 8, 6, 8, 1,
     "the colours are not read: own soldier taken over own soldier"},
    {kCannonRank, R, kCannon, 2, 8, 4, 8, 0, "no screen"},
    {kCannonRank, R, kCannon, 2, 8, 8, 8, 0, "two screens"},
    {kCannonRank, R, kCannon, 2, 8, 3, 8, 1, "to an empty neighbour"},
    {kCannonRank, R, kCannon, 2, 8, 5, 8, 0, "to an empty point behind a piece"},
    {kCannonRank, R, kCannon, 2, 8, 2, 2, 1, "along an open file"},
    {kCannonRank, R, kCannon, 2, 8, 3, 7, 0, "diagonal"},
    {kStartBoard, B, kCannon, 8, 3, 8, 10, 1, "black cannon takes the horse over the red cannon"},
    // Soldier
    {kStartBoard, R, kSoldier, 1, 7, 1, 6, 1, "forward"},
    {kStartBoard, R, kSoldier, 1, 7, 2, 7, 0, "sideways in its own half"},
    {kStartBoard, R, kSoldier, 1, 6, 1, 5, 1, "crosses the river forward"},
    {kStartBoard, R, kSoldier, 1, 6, 2, 6, 0, "sideways on the own bank of the river"},
    {kStartBoard, R, kSoldier, 1, 5, 2, 5, 1, "sideways beyond the river"},
    {kStartBoard, R, kSoldier, 1, 5, 1, 4, 1, "forward beyond the river"},
    {kStartBoard, R, kSoldier, 1, 5, 1, 6, 0, "never back"},
    {kStartBoard, R, kSoldier, 5, 5, 3, 5, 0, "one point sideways only"},
    {kStartBoard, R, kSoldier, 1, 7, 1, 5, 0, "one point forward only"},
    {kStartBoard, R, kSoldier, 1, 5, 2, 4, 0, "diagonal"},
    {kStartBoard, R, kSoldier, 1, 4, 1, 3, 1,
     "the routine's side, not the piece on the origin, sets forward"},
    {kStartBoard, B, kSoldier, 1, 4, 1, 5, 1, "black forward"},
    {kStartBoard, B, kSoldier, 1, 4, 2, 4, 0, "black sideways in its own half"},
    {kStartBoard, B, kSoldier, 1, 5, 1, 6, 1, "black crosses the river"},
    {kStartBoard, B, kSoldier, 1, 5, 2, 5, 0, "black sideways on its own bank"},
    {kStartBoard, B, kSoldier, 1, 6, 2, 6, 1, "black sideways beyond the river"},
    {kStartBoard, B, kSoldier, 1, 6, 1, 5, 0, "black never back"},
};

// The cannon rows on rank 8 show the counting of screens. From (2, 8) to (6, 8) one piece stands
// between and the target is occupied, so the move is legal; to (8, 8) there are two between, and
// to (5, 8) the target is empty behind a piece, so both give 0.
TEST(Legality, TableOfCasesAndTheirMirrors) {
  for (const Case& c : kCases) {
    // ParseBoard takes rows with or without newlines; the boards above are 90 characters run
    // together.
    const Grid board = ParseBoard(c.board);
    EXPECT_EQ(Ask(c.side, board, c.fromFile, c.fromRank, c.toFile, c.toRank, c.type), c.expected)
        << "(" << c.fromFile << ", " << c.fromRank << ") -> (" << c.toFile << ", " << c.toRank
        << ") type " << c.type << ": " << c.why << "\n"
        << FormatBoard(board);
    // The same move seen from the other side of the board must be judged alike.
    const Side other = c.side == R ? B : R;
    // Each row thus tests both routines: red's soldier from (1, 7) to (1, 6) is asked again as
    // black's from (1, 4) to (1, 5). The type stays the same because it carries no colour.
    EXPECT_EQ(Ask(other, Mirrored(board), c.fromFile, Flip(c.fromRank), c.toFile, Flip(c.toRank),
                  c.type),
              c.expected)
        << "mirrored: " << c.why;
  }
}

TEST(Legality, PieceTypeOutsideOneToSevenGivesZero) {
  const Grid board = ParseBoard(kStartBoard);
  // Each move is legal for some type; black codes (11, 15) stand for a caller that forgot to
  // take 10 off.
  const int moves[][4] = {{5, 10, 5, 9}, {4, 10, 5, 9}, {3, 10, 5, 8}, {2, 10, 3, 8},
                          {1, 10, 1, 8}, {2, 8, 2, 1},  {1, 7, 1, 6}};
  // The moves belong to the types in order, from the general's step to the soldier's.
  for (const auto& m : moves) {
    // A zero for a bad type proves something only if the squares themselves form a legal move, so
    // that is established first. ASSERT ends the test when it does not hold.
    int legalForSomeType = 0;
    for (int type = kGeneral; type <= kSoldier; ++type)
      legalForSomeType |= IsLegalRed(board, m[0], m[1], m[2], m[3], type);
    ASSERT_EQ(legalForSomeType, 1);
    // The list has both neighbours of the valid range, 0 and 8, some black codes, and values far
    // outside it that must not be used as a table index.
    for (int type : {0, 8, 9, 10, 11, 15, 17, -1, 1000}) {
      EXPECT_EQ(IsLegalRed(board, m[0], m[1], m[2], m[3], type), 0) << "type " << type;
      EXPECT_EQ(IsLegalBlack(board, m[0], Flip(m[1]), m[2], Flip(m[3]), type), 0)
          << "type " << type;
    }
  }
}

TEST(Legality, TargetEqualToOriginGivesZero) {
  // A move of no length has nothing in its way, so a chariot test that only looked for blockers
  // would accept it. The start board covers occupied squares and the empty grid covers the case
  // where the target is empty too.
  for (const Grid& board : {ParseBoard(kStartBoard), Grid{}}) {
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r)
        for (int type = kGeneral; type <= kSoldier; ++type) {
          EXPECT_EQ(IsLegalRed(board, f, r, f, r, type), 0) << f << "," << r << " type " << type;
          EXPECT_EQ(IsLegalBlack(board, f, r, f, r, type), 0) << f << "," << r << " type " << type;
        }
  }
}

// The rules stated once more, as a move generator walks them: each piece's steps and rays from
// its origin outwards. Own-side targets are included, as the routines do not read colours.
struct SideTerms {
  // The change of rank for one soldier step: red moves towards rank 1, black towards rank 10.
  int forward;
  // Both ends of these rank ranges are included. The palace's files, 4 to 6, are the same for both
  // sides and are written in Reachable.
  int palaceFirst, palaceLast;
  int ownFirst, ownLast;
};
// The two sets mirror each other under r -> 11 - r: ranks 8 to 10 become 1 to 3, and 6 to 10
// become 1 to 5.
constexpr SideTerms kRedTerms{-1, 8, 10, 6, 10};
constexpr SideTerms kBlackTerms{+1, 1, 3, 1, 5};

using Targets = std::array<std::array<bool, kRanks + 1>, kFiles + 1>;

// Fills a table indexed by file and rank with the squares that a piece of this type could go to
// from (f, r), whatever actually stands there. Starting from the origin, it is never told which
// target is being asked about. Index 0 stays false, and a type outside 1 to 7 leaves the whole
// table false.
Targets Reachable(const Grid& board, int f, int r, int type, const SideTerms& s) {
  Targets t{};
  // There is no bounds check here, so the cases below test OnBoard first and rely on && to stop
  // there. When the target is on the board, the square between it and the origin is too.
  const auto empty = [&](int file, int rank) { return board[file][rank] == kEmpty; };
  const auto inPalace = [&](int file, int rank) {
    return file >= 4 && file <= 6 && rank >= s.palaceFirst && rank <= s.palaceLast;
  };
  const auto inOwnHalf = [&](int rank) { return rank >= s.ownFirst && rank <= s.ownLast; };
  // Squares off the board are dropped silently, which lets the soldier's case mark its steps
  // without testing the edges.
  const auto mark = [&](int file, int rank) {
    if (OnBoard(file, rank)) t[file][rank] = true;
  };
  constexpr int kStraight[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  constexpr int kDiagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  switch (type) {
    case kGeneral:
      // Only the target has to be in the palace. That is why a general strayed to (4, 7) may step
      // to (4, 8) but not to (5, 7), as the table of cases has it.
      for (const auto& d : kStraight)
        if (inPalace(f + d[0], r + d[1])) mark(f + d[0], r + d[1]);
      break;
    case kAdvisor:
      // The origin is not tested here either: from (3, 9) an advisor reaches (4, 8), while (2, 8)
      // is refused.
      for (const auto& d : kDiagonal)
        if (inPalace(f + d[0], r + d[1])) mark(f + d[0], r + d[1]);
      break;
    case kElephant:
      for (const auto& d : kDiagonal) {
        // The target lies two diagonal points away and the eye one. From (3, 10) with d = (1, -1)
        // the target is (5, 8) and the eye (4, 9), which must be empty.
        const int tf = f + 2 * d[0], tr = r + 2 * d[1];
        if (OnBoard(tf, tr) && inOwnHalf(tr) && empty(f + d[0], r + d[1])) mark(tf, tr);
      }
      break;
    case kHorse:
      for (const auto& d : kStraight)
        for (int side : {-1, 1}) {
          // The leg is the neighbour in direction d; the target lies one point further on and one
          // to the side. From (2, 10) with d = (0, -1) the leg is (2, 9) and the targets are (1,
          // 8) and (3, 8), so one blocked leg takes away two moves. Four directions with two sides
          // give the eight strides.
          const int legF = f + d[0], legR = r + d[1];
          const int tf = legF + d[0] + (d[0] == 0 ? side : 0);
          const int tr = legR + d[1] + (d[1] == 0 ? side : 0);
          if (OnBoard(tf, tr) && empty(legF, legR)) mark(tf, tr);
        }
      break;
    case kChariot:
      for (const auto& d : kStraight)
        for (int tf = f + d[0], tr = r + d[1]; OnBoard(tf, tr); tf += d[0], tr += d[1]) {
          // Marking before the test makes the first occupied square a target as well, of either
          // colour, and then the ray ends. From (1, 10) on the start board it marks (1, 9), (1, 8)
          // and the own soldier on (1, 7).
          mark(tf, tr);
          if (!empty(tf, tr)) break;
        }
      break;
    case kCannon:
      for (const auto& d : kStraight) {
        // Each ray starts without a screen. Until one is met, empty squares are marked; the first
        // piece becomes the screen and is not marked itself; beyond it only the next piece counts.
        // On the cannon board, going right from (2, 8): (3, 8) is marked, (4, 8) is the screen,
        // (5, 8) is passed over, (6, 8) is marked, and (8, 8) is not reached.
        bool screened = false;
        for (int tf = f + d[0], tr = r + d[1]; OnBoard(tf, tr); tf += d[0], tr += d[1]) {
          if (!screened) {
            if (empty(tf, tr)) mark(tf, tr);
            else screened = true;
          } else if (!empty(tf, tr)) {
            mark(tf, tr);
            break;
          }
        }
      }
      break;
    case kSoldier:
      // A soldier on the last rank has no square ahead, and mark drops that step.
      mark(f, r + s.forward);
      // Sideways steps begin once the soldier has left its own half: a red one on rank 6 has none,
      // on rank 5 it has both, except where a step leaves the board.
      if (!inOwnHalf(r)) {
        mark(f - 1, r);
        mark(f + 1, r);
      }
      break;
  }
  return t;
}

// Over positions of random games: for every origin, type and target, both routines agree with
// the generator above.
TEST(Legality, AgreesWithAMoveGeneratorOverRandomGames) {
  const auto& positions = PlayoutPositions();
  // Guards against a playout helper that yields too few positions for the sweep to mean much.
  ASSERT_GT(positions.size(), 300u);
  long legalSeen = 0;
  for (const Grid& board : positions)
    for (Side side : {R, B})
      for (int f = 1; f <= kFiles; ++f)
        for (int r = 1; r <= kRanks; ++r)
          for (int type = kGeneral; type <= kSoldier; ++type) {
            // The table is built once per origin and type and then compared with the answer for
            // each of the 90 targets, so a move wrongly allowed shows up as surely as one wrongly
            // refused. Origins are not limited to squares holding that piece, because the routines
            // do not read the origin.
            const Targets expected =
                Reachable(board, f, r, type, side == R ? kRedTerms : kBlackTerms);
            for (int tf = 1; tf <= kFiles; ++tf)
              for (int tr = 1; tr <= kRanks; ++tr) {
                const int got = Ask(side, board, f, r, tf, tr, type);
                // Adding the answer counts legal moves, as it is 0 or 1; any other value fails the
                // comparison that follows.
                legalSeen += got;
                ASSERT_EQ(got, expected[tf][tr] ? 1 : 0)
                    << (side == R ? "red" : "black") << " type " << type << " (" << f << ", " << r
                    << ") -> (" << tf << ", " << tr << ")\n"
                    << FormatBoard(board);
              }
          }
  EXPECT_GT(legalSeen, 0);
}

// IsLegalBlack is IsLegalRed with ranks read as 11 - r, and nothing else.
TEST(Legality, BlackIsRedMirroredOverRandomGames) {
  const auto& positions = PlayoutPositions();
  ASSERT_GT(positions.size(), 300u);
  long legalSeen = 0;
  for (const Grid& board : positions) {
    // Built once per position, outside the loops: 90 origins, 90 targets and 7 types make 56700
    // combinations for each board.
    const Grid mirrored = Mirrored(board);
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r)
        for (int tf = 1; tf <= kFiles; ++tf)
          for (int tr = 1; tr <= kRanks; ++tr)
            for (int type = kGeneral; type <= kSoldier; ++type) {
              const int black = IsLegalBlack(board, f, r, tf, tr, type);
              const int red = IsLegalRed(board, f, r, tf, tr, type);
              legalSeen += black + red;
              // The first wrong answer stops the test, since one faulty rule could otherwise print
              // thousands of boards.
              ASSERT_EQ(black, IsLegalRed(mirrored, f, Flip(r), tf, Flip(tr), type))
                  << "type " << type << " (" << f << ", " << r << ") -> (" << tf << ", " << tr
                  << ")\n"
                  << FormatBoard(board);
              // The relation is tested from the other side as well: positions from play are seldom
              // symmetric, so red on this board and black on the mirrored one are a separate
              // comparison.
              ASSERT_EQ(red, IsLegalBlack(mirrored, f, Flip(r), tf, Flip(tr), type))
                  << "type " << type << " (" << f << ", " << r << ") -> (" << tf << ", " << tr
                  << ")\n"
                  << FormatBoard(board);
            }
  }
  // Two routines that refused everything would agree perfectly, so some legal moves must have been
  // seen.
  EXPECT_GT(legalSeen, 0);
}

}  // namespace
}  // namespace sorveta
