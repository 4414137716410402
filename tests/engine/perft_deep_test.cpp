#include <gtest/gtest.h>

#include "tests/engine/perft.h"

namespace sorveta {
namespace {

// The start position five half-moves deep, the published figure (Fairy-Stockfish 14 counts the
// same): the main build only, as it walks 133 million lines.
TEST(PerftDeep, StartPositionDepthFive) {
  EXPECT_EQ(testing::Perft(testing::kStartFen, 5), 133312995);
}

}  // namespace
}  // namespace sorveta
