/*
 * Scores a position in points for the side to move. A table built once holds material plus
 * placement for each piece code and point, positive for red and negative for black, and its sum
 * over the board is handed to Evaluate by the caller. Evaluate adds what depends on how the pieces
 * stand to one another: palace guards against attackers, mobility, and cannons facing the general.
 * Scores stay from red's view until the last step, which turns them to the mover's.
 */
#include "engine/evaluation.h"

#include <cstdlib>

#include "rules/legality.h"

namespace sorveta {
namespace {

constexpr int kValue[8] = {0, 0, 120, 120, 400, 900, 450, 80};

// Bonus tables from red's side, [rank 1..10][file 1..9]: rank 1 is the enemy's back rank.
using Table = int[kRanks][kFiles];

// Each row in these four tables reads the same from both ends, which is why BuildTable turns only
// the rank over for black and keeps the file.
constexpr Table kSoldierBonus = {
    {0, 3, 6, 9, 12, 9, 6, 3, 0},         {18, 36, 56, 80, 120, 80, 56, 36, 18},
    {14, 26, 42, 60, 80, 60, 42, 26, 14}, {10, 20, 30, 34, 40, 34, 30, 20, 10},
    {6, 12, 18, 18, 20, 18, 18, 12, 6},   {2, 0, 8, 0, 8, 0, 8, 0, 2},
    {0, 0, -2, 0, 4, 0, -2, 0, 0},        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},          {0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Table kHorseBonus = {
    {4, 8, 16, 12, 4, 12, 16, 8, 4},      {4, 10, 28, 16, 8, 16, 28, 10, 4},
    {12, 14, 16, 20, 18, 20, 16, 14, 12}, {8, 24, 18, 24, 20, 24, 18, 24, 8},
    {6, 16, 14, 18, 16, 18, 14, 16, 6},   {4, 12, 16, 14, 12, 14, 16, 12, 4},
    {2, 6, 8, 6, 10, 6, 8, 6, 2},         {4, 2, 8, 8, 4, 8, 8, 2, 4},
    {0, 2, 4, 4, -2, 4, 4, 2, 0},         {0, -4, 0, 0, 0, 0, 0, -4, 0}};
constexpr Table kChariotBonus = {
    {14, 14, 12, 18, 16, 18, 12, 14, 14}, {16, 20, 18, 24, 26, 24, 18, 20, 16},
    {12, 12, 12, 18, 18, 18, 12, 12, 12}, {12, 18, 16, 22, 22, 22, 16, 18, 12},
    {12, 14, 12, 18, 18, 18, 12, 14, 12}, {12, 16, 14, 20, 20, 20, 14, 16, 12},
    {6, 10, 8, 14, 14, 14, 8, 10, 6},     {4, 8, 6, 14, 12, 14, 6, 8, 4},
    {8, 4, 8, 16, 8, 16, 8, 4, 8},        {-2, 10, 6, 14, 12, 14, 6, 10, -2}};
constexpr Table kCannonBonus = {{6, 4, 0, -10, -12, -10, 0, 4, 6}, {2, 2, 0, -4, -14, -4, 0, 2, 2},
                                {2, 2, 0, -10, -8, -10, 0, 2, 2},  {0, 0, -2, 4, 10, 4, -2, 0, 0},
                                {0, 0, 0, 2, 8, 2, 0, 0, 0},       {-2, 0, 4, 2, 6, 2, 4, 0, -2},
                                {0, 0, 0, 2, 4, 2, 0, 0, 0},       {4, 0, 8, 6, 10, 6, 8, 0, 4},
                                {0, 2, 4, 6, 6, 6, 4, 2, 0},       {0, 0, 2, 6, 6, 6, 2, 0, 0}};

int Bonus(int type, int file, int rank) {
  switch (type) {
    case kSoldier:
      return kSoldierBonus[rank - 1][file - 1];
    case kHorse:
      return kHorseBonus[rank - 1][file - 1];
    case kChariot:
      return kChariotBonus[rank - 1][file - 1];
    case kCannon:
      return kCannonBonus[rank - 1][file - 1];
    case kAdvisor:
      return file == 5 && rank == 9 ? 8 : 0;
    case kElephant:
      return file == 5 && rank == 8 ? 8 : (file == 1 || file == 9) ? -6 : 0;
    case kGeneral:
      // Rank 10 is the general's own back rank: its centre costs nothing, its other points 4, and
      // each step forward costs more.
      return rank == 10 ? (file == 5 ? 0 : -4) : rank == 9 ? -14 : -28;
    default:
      return 0;
  }
}

PieceSquareTable BuildTable() {
  // Starts at zero, and the loops fill no row for code 0, so that row adds nothing to a sum.
  PieceSquareTable table{};
  for (int type = 1; type <= 7; ++type)
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r) {
        const int value = kValue[type] + Bonus(type, f, r);
        table[type][f][r] = value;
        // Black is red turned over: rank r is red's rank 11 - r.
        table[type + kBlackOffset][f][kRanks + 1 - r] = -value;
      }
  return table;
}

struct SideCount {
  int guards = 0;    // advisors and elephants
  int attack = 0;    // weight of pieces that can reach the enemy palace
  int mobility = 0;  // chariot points and free horse legs
  // Already in score points, unlike the counts above, which Evaluate weights.
  int cannonLine = 0;
};

// Terms of one side seen from its own pieces; enemy general at (gf, gr).
SideCount CountSide(const Grid& board, bool red, int gf, int gr) {
  SideCount c;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      const int code = board[f][r];
      if (code == kEmpty || (red ? !IsRed(code) : !IsBlack(code))) continue;
      switch (TypeOf(code)) {
        case kAdvisor:
        case kElephant:
          ++c.guards;
          break;
        case kChariot: {
          c.attack += 2;
          static constexpr int kDirs[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
          for (const auto& d : kDirs) {
            int tf = f + d[0], tr = r + d[1];
            // Counts empty points only: the run stops before the first piece, and a capture there
            // adds nothing.
            for (; OnBoard(tf, tr) && board[tf][tr] == kEmpty; tf += d[0], tr += d[1]) ++c.mobility;
          }
          break;
        }
        case kHorse: {
          ++c.attack;
          static constexpr int kLegs[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
          // An empty leg point opens two jumps, hence 2; whether their landing points are free is
          // not looked at.
          for (const auto& d : kLegs)
            if (OnBoard(f + d[0], r + d[1]) && board[f + d[0]][r + d[1]] == kEmpty) c.mobility += 2;
          break;
        }
        case kCannon:
          ++c.attack;
          if (f == gf && gr != 0) {
            const int between = CountBetween(board, f, r, gf, gr);
            // Exactly one piece between earns nothing here, since the cannon then already attacks
            // the general. With two between, the threat appears once one of them leaves, so it
            // earns less.
            if (between == 0) c.cannonLine += 30;  // any piece stepping between gives check
            if (between == 2) c.cannonLine += 10;
          }
          break;
        case kSoldier:
          // Red advances towards rank 1, so a soldier counts as an attacker only once over the
          // river: ranks 1 to 5 for red, 6 to 10 for black.
          if (red ? r <= 5 : r >= 6) c.attack += 1;
          break;
        default:
          break;
      }
    }
  return c;
}

}  // namespace

// The table is built on the first call; later calls return the same one.
const PieceSquareTable& PieceSquare() {
  static const PieceSquareTable table = BuildTable();
  return table;
}

int PieceSquareSum(const Grid& board) {
  const PieceSquareTable& table = PieceSquare();
  int sum = 0;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) sum += table[board[f][r]][f][r];
  return sum;
}

// pieceSquare must equal PieceSquareSum(board), seen from red whoever is to move; it is neither
// checked nor recomputed here.
int Evaluate(const Grid& board, int pieceSquare, bool redToMove) {
  int redFile = 0, redRank = 0, blackFile = 0, blackRank = 0;
  // Only the two palaces are scanned. A general not found keeps file and rank 0, and the cannon
  // term against it is then skipped.
  for (int f = 4; f <= 6; ++f)
    for (int r : {1, 2, 3, 8, 9, 10}) {
      if (board[f][r] == kRedGeneral) redFile = f, redRank = r;
      if (board[f][r] == kBlackGeneral) blackFile = f, blackRank = r;
    }
  const SideCount red = CountSide(board, true, blackFile, blackRank);
  const SideCount black = CountSide(board, false, redFile, redRank);
  int score = pieceSquare;
  // A palace short of guards matters as much as the enemy has pieces to attack it.
  score -= (4 - red.guards) * black.attack * 6;
  // With two of black's four guards left and a red attack weight of 5, red gains (4 - 2) * 5 * 6 =
  // 60; with all four left, nothing.
  score += (4 - black.guards) * red.attack * 6;
  score += 2 * (red.mobility - black.mobility);
  score += red.cannonLine - black.cannonLine;
  const int tempo = 10;
  // The tempo is added after the sign is turned, so it favours whoever moves: a score of 50 gives
  // 60 with red to move and -40 with black.
  return (redToMove ? score : -score) + tempo;
}

}  // namespace sorveta
