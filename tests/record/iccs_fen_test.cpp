#include <gtest/gtest.h>

#include "record/fen.h"
#include "record/iccs.h"
#include "rules/game_state.h"
#include "tests/record/fsf_notation.h"
#include "tests/record/table.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

TEST(Iccs, FilesFromRedsLeftRanksFromRedsSide) {
  struct Case {
    HalfMove move;
    const char* iccs;
    const char* fsf;
  } const cases[] = {
      {{8, 8, 5, 8}, "H2-E2", "h3e3"},    // red's central cannon
      {{8, 3, 5, 3}, "H7-E7", "h8e8"},    // black's answer
      {{1, 10, 1, 1}, "A0-A9", "a1a10"},  // the whole first file
      {{9, 1, 8, 3}, "I9-H7", "i10h8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IccsText(c.move), c.iccs);
    EXPECT_EQ(testing::FsfMove(c.move), c.fsf);
    EXPECT_EQ(ParseIccs(c.iccs), c.move) << c.iccs;
  }
  EXPECT_EQ(ParseIccs("h2e2"), (HalfMove{8, 8, 5, 8}));
  EXPECT_EQ(ParseIccs("h2-E2"), (HalfMove{8, 8, 5, 8}));
  for (const char* bad : {"", "H2-E", "H2E2-", "J2-E2", "H2-E10", "H2_E2", "h3e3x", "2H-E2"})
    EXPECT_FALSE(ParseIccs(bad).has_value()) << bad;
}

TEST(Fen, StartPositionsAndTheSideToMove) {
  Grid board{};
  PlaceStartPosition(board, Handicap::kNone);
  EXPECT_EQ(WriteFen(board, false),
            "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1");
  PlaceStartPosition(board, Handicap::kBothChariots);
  EXPECT_EQ(WriteFen(board, true),
            "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/1NBAKABN1 b - - 0 1");
  const auto read = ReadFen("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/1NBAKABN1 b");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->board, board);
  EXPECT_TRUE(read->blackToMove);
  // The letters other tools write for horse and elephant.
  const auto wxf = ReadFen("rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/1HEAKAEH1 r - - 0 1");
  ASSERT_TRUE(wxf.has_value());
  EXPECT_EQ(wxf->board, board);
  EXPECT_FALSE(wxf->blackToMove);
}

TEST(Fen, EveryPositionOfPlayedGamesReadsBackAsWritten) {
  testing::Table table({GameMode::kTwoPlayers, Handicap::kLeftChariot, false}, 3);
  table.Play(80);
  const GameRecord& record = table.record();
  for (int k = 0; k <= record.Size(); ++k) {
    if (record.EndsAt(k)) continue;  // a general may be gone
    const Grid& board = record.PositionAt(k).board;
    const auto read = ReadFen(WriteFen(board, k % 2 == 1));
    ASSERT_TRUE(read.has_value()) << WriteFen(board, k % 2 == 1);
    EXPECT_EQ(read->board, board);
    EXPECT_EQ(read->blackToMove, k % 2 == 1);
  }
}

TEST(Fen, RefusesWhatIsNotAPosition) {
  const char* const bad[] = {
      "",
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9 w",              // nine ranks
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR/9 w",  // eleven
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABN w",     // eight files
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNRR w",   // ten files
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR x",    // no side
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR",      // side missing
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - x 1",
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAQABNR w",    // Q
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBA1ABNR w",    // no red general
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/4K4/RNBAKABNR w",  // two
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/PPP1P1P1P/1C5C1/9/RNBAKABNR w",    // six soldiers
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1CC4C1/9/RNBAKABNR w",   // three cannons
      "rnba1abnr/9/1c5c1/p1p1p1p1p/k8/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",   // out of the palace
      "4k4/9/9/9/9/9/9/9/9/4K4 w",                                        // generals facing
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR  w",   // two blanks
  };
  for (const char* fen : bad) EXPECT_FALSE(ReadFen(fen).has_value()) << fen;
  EXPECT_TRUE(ReadFen("4k4/9/9/9/9/9/9/9/4R4/4K4 w").has_value());
}

}  // namespace
}  // namespace sorveta
