#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/perft.h"
#include "tests/support/scale.h"

namespace sorveta {
namespace {

// Counts of fully legal move sequences. The start position's are the published xiangqi perft
// figures; every figure here, those included, was also counted by Fairy-Stockfish 14
// (UCI_Variant xiangqi, "go perft N") for these FENs.
struct PerftCase {
  const char* fen;
  std::int64_t lines[5];  // depths 1..4, then 0 where not counted here
};
constexpr PerftCase kCases[] = {
    {testing::kStartFen, {44, 1920, 79666, 3290240}},
    // Middlegames: pieces across the river, cannons with screens, a horse's leg blocked.
    {"r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w - - 0 1",
     {38, 1128, 43929, 1339047}},
    // Red in check from a cannon: 7 moves only.
    {"1cbak4/9/n2a5/2p1p3p/5cp2/2n2N3/6PCP/3AB4/2C6/3A1K1N1 w - - 0 1", {7, 281, 8620, 326201}},
    // Endgames: the generals' files, flying-general pins, few pieces.
    {"5a3/3k5/3aR4/9/5r3/5n3/9/3A1A3/5K3/2BC2B2 w - - 0 1", {25, 424, 9850, 202884}},
    {"CRN1k1b2/3ca4/4ba3/9/2nr5/9/9/4B4/4A4/4KA3 w - - 0 1", {28, 516, 14808, 395483}},
};

TEST(Perft, CountsOfLegalMovesMatchThePublishedFigures) {
  // Depth 4 is the most costly part; the sanitizer builds stop at 3.
  const int deepest = testing::Scaled(4, "perft depth", 3);
  for (const PerftCase& c : kCases)
    for (int depth = 1; depth <= deepest; ++depth)
      EXPECT_EQ(testing::Perft(c.fen, depth), c.lines[depth - 1]) << c.fen << " depth " << depth;
}

// Black's moves are red's seen from the other side: a position turned over, the colours
// swapped and black to move, gives the same counts.
TEST(Perft, BlackCountsAsRedDoesInTheTurnedPosition) {
  const PerftCase& c = kCases[1];
  const FenPosition position = *ParseFen(c.fen);
  Grid turned{};
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (const int code = position.board[f][r]; code != kEmpty)
        turned[f][kRanks + 1 - r] = IsRed(code) ? code + kBlackOffset : code - kBlackOffset;
  for (int depth = 1; depth <= 3; ++depth)
    EXPECT_EQ(testing::Perft(turned, false, depth), c.lines[depth - 1]) << depth;
}

}  // namespace
}  // namespace sorveta
