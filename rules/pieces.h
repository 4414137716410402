#pragma once

#include <array>

// Vocabulary of the board: points, piece codes and the grids that hold them.
namespace sorveta {

inline constexpr int kFiles = 9;
inline constexpr int kRanks = 10;

// Grids are indexed [file][rank]; file 0 and rank 0 are never points and stay zero.
using Grid = std::array<std::array<int, kRanks + 1>, kFiles + 1>;

enum PieceCode : int {
  kEmpty = 0,
  kRedGeneral = 1,
  kRedAdvisor = 2,
  kRedElephant = 3,
  kRedHorse = 4,
  kRedChariot = 5,
  kRedCannon = 6,
  kRedSoldier = 7,
  kBlackGeneral = 11,
  kBlackAdvisor = 12,
  kBlackElephant = 13,
  kBlackHorse = 14,
  kBlackChariot = 15,
  kBlackCannon = 16,
  kBlackSoldier = 17,
};

enum PieceType : int {
  kGeneral = 1,
  kAdvisor = 2,
  kElephant = 3,
  kHorse = 4,
  kChariot = 5,
  kCannon = 6,
  kSoldier = 7,
};

inline constexpr int kBlackOffset = 10;

// How many pieces of each type a side has at the start, and may have at most.
inline constexpr int kMostOfType[8] = {0, 1, 2, 2, 2, 2, 2, 5};

// What a piece is worth to the 入門 search, by type.
inline constexpr int kPieceValue[8] = {0, 50, 2, 2, 4, 9, 5, 1};

constexpr bool IsRed(int code) { return code >= 1 && code <= 9; }
constexpr bool IsBlack(int code) { return code > kBlackOffset; }
constexpr int TypeOf(int code) { return IsBlack(code) ? code - kBlackOffset : code; }
constexpr bool OnBoard(int file, int rank) {
  return file >= 1 && file <= kFiles && rank >= 1 && rank <= kRanks;
}
// A piece of red's (codes 1..7) or of black's; IsRed also takes the unused codes 8 and 9.
constexpr bool IsOwn(int code, bool red) {
  return red ? code >= kRedGeneral && code <= kRedSoldier : IsBlack(code);
}
// The rank as red sees it from the bottom of the screen: black's ranks turned over.
constexpr int RedViewRank(bool red, int rank) { return red ? rank : kRanks + 1 - rank; }
// The nine points of red's palace (files 4..6, ranks 8..10) or black's (ranks 1..3).
constexpr bool InPalace(bool red, int file, int rank) {
  const int r = RedViewRank(red, rank);
  return file >= 4 && file <= 6 && r >= 8 && r <= kRanks;
}

// Positions are equal when all 90 points match; row 0 and column 0 take no part.
constexpr bool SamePosition(const Grid& a, const Grid& b) {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (a[f][r] != b[f][r]) return false;
  return true;
}

}  // namespace sorveta
