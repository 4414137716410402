/*
 * Checks the two text forms a game takes in and out, move texts and FEN positions, mostly by
 * writing a value, reading it back and comparing. Three FEN readers are told apart by what they
 * let through: ReadFen accepts a position only if its pieces could stand so, ParseFen asks for the
 * right form alone, and FindFen picks a FEN out of surrounding text. Boards are indexed by file
 * from red's left and by rank from black's back rank, so red's back rank is 10, while both move
 * notations count ranks from red's side.
 */
#include <gtest/gtest.h>

#include <string>

#include "record/fen.h"
#include "record/iccs.h"
#include "rules/game_state.h"
#include "tests/record/fsf_notation.h"
#include "tests/record/table.h"
#include "tests/support/board_text.h"
#include "tests/support/setup_positions.h"

namespace sorveta {
namespace {

// ICCS ranks run 0 to 9 and the fsf texts 1 to 10, both from red's back rank, so board rank r
// becomes 10 - r in one and 11 - r in the other. The cannon on file 8, rank 8 is therefore H2 in
// ICCS and h3 in fsf, and only a piece on rank 1 needs the two-digit 10.
TEST(Iccs, FilesFromRedsLeftRanksFromRedsSide) {
  struct Case {
    Move move;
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
  // Reading is looser than writing: letter case is free, even mixed, and the hyphen may be left
  // out.
  EXPECT_EQ(ParseIccs("h2e2"), (Move{8, 8, 5, 8}));
  EXPECT_EQ(ParseIccs("h2-E2"), (Move{8, 8, 5, 8}));
  // Nothing may be missing or left over, the hyphen has one place and no substitute, files end at
  // I, and a rank is a single digit.
  for (const char* bad : {"", "H2-E", "H2E2-", "J2-E2", "H2-E10", "H2_E2", "h3e3x", "2H-E2"})
    EXPECT_FALSE(ParseIccs(bad).has_value()) << bad;
}

TEST(Fen, StartPositionsAndTheSideToMove) {
  Grid board{};
  PlaceStartPosition(board, Handicap::kNone);
  EXPECT_EQ(WriteFen(board, false),
            "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1");
  // The same board is filled again on purpose: the corners must come out empty although the first
  // call put chariots there, so placing a start position has to clear what stood before.
  PlaceStartPosition(board, Handicap::kBothChariots);
  EXPECT_EQ(WriteFen(board, true),
            "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/1NBAKABN1 b - - 0 1");
  // The placement and the side are enough; the four fields after them may be left off.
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
  // A record of n moves has n + 1 positions, the start being k = 0, hence the inclusive bound. Red
  // moves first, so black is to move after an odd number of half-moves.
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
  // Apart from the empty text and the two bare generals, the entries are the start position with
  // one change, so an entry wrongly accepted points at the rule noted beside it.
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
  // The facing generals from the list above, now with a red chariot between them on the file: that
  // alone makes the position acceptable.
  EXPECT_TRUE(ReadFen("4k4/9/9/9/9/9/9/9/4R4/4K4 w").has_value());
}


// The placement only, without a side to move. The tests append the side and counters they need,
// and use it bare as a text that must be refused.
constexpr const char* kStartFen =
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";

TEST(Fen, CountersAreWrittenAndReadBack) {
  Grid board{};
  PlaceStartPosition(board, Handicap::kNone);
  EXPECT_EQ(WriteFen(board, true, 12, 40), std::string(kStartFen) + " b - - 12 40");
  const auto read = ParseFen(WriteFen(board, true, 12, 40));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->halfMoveClock, 12);
  EXPECT_EQ(read->fullMoveNumber, 40);
  // The strict reader keeps the counters too, not just ParseFen.
  const auto strict = ReadFen(std::string(kStartFen) + " w - - 3 7");
  ASSERT_TRUE(strict.has_value());
  EXPECT_EQ(strict->fullMoveNumber, 7);
}

// Every set-up position reads back as written, also the ones the set-up board still has to
// refuse: a pasted position must reach the board to be corrected there.
TEST(Fen, ParseFenReadsEverySetUpBackAsWritten) {
  // A failed ASSERT returns from this lambda only, so the loops below go on to the remaining
  // positions.
  auto roundTrip = [](std::string_view words, bool blackToMove, int counter) {
    const Grid board = testing::SetupBoard(words);
    const std::string fen = WriteFen(board, blackToMove, counter, counter + 1);
    const auto read = ParseFen(fen);
    ASSERT_TRUE(read.has_value()) << fen;
    EXPECT_EQ(read->board, board) << fen;
    EXPECT_EQ(read->blackToMove, blackToMove) << fen;
    EXPECT_EQ(read->halfMoveClock, counter) << fen;
    EXPECT_EQ(read->fullMoveNumber, counter + 1) << fen;
  };
  // Runs on through both loops, so each position carries its own pair of counters, 0 and 1, then 1
  // and 2. A reader that swapped them or fell back to the defaults would fail from the second
  // position on.
  int counter = 0;
  for (const testing::ValidSetup& c : testing::kValidSetups)
    roundTrip(c.board, c.blackToMove, counter++);
  for (const testing::InvalidSetup& c : testing::kInvalidSetups)
    roundTrip(c.board, c.blackToMove, counter++);

  // One text given to both readers: the extra chariot breaks a rule of the position, not of the
  // form.
  const std::string threeChariots = WriteFen(testing::SetupBoard("start R@3,1"), false);
  EXPECT_FALSE(ReadFen(threeChariots).has_value());
  EXPECT_TRUE(ParseFen(threeChariots).has_value());
}

// The fields number two or six, nothing between or beyond. Blanks and tabs may repeat and surround
// the text, and a line end may follow it, but none may split it. Each rank must add up to nine
// files: "54" counts 5 + 4 and passes, while "RNBAKABNR1" makes ten and an empty rank or a 0 makes
// none.
TEST(Fen, ParseFenTakesTheFormOnly) {
  const std::string start = kStartFen;
  struct Case {
    std::string text;
    bool blackToMove;
  } const accepted[] = {
      {start + " w", false},
      {start + " r - - 0 1", false},
      {"  " + start + "\tb   -  - 0 1 \r\n", true},
      {"rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR b", true},
      {"9/9/9/9/9/9/9/9/9/9 w", false},                    // no general at all
      {"4k4/9/9/9/9/9/9/9/9/4K4 w", false},                // generals facing
      {"RRR1k4/9/9/9/9/9/9/9/9/PPPPPPK2 w", false},        // too many, general outside
      {"4k4/9/9/9/9/9/9/9/9/54 w", false},                 // digits may run together
  };
  for (const Case& c : accepted) {
    const auto read = ParseFen(c.text);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(read->blackToMove, c.blackToMove) << c.text;
  }
  const std::string refused[] = {
      "",
      " \n ",
      start,                                   // no side
      start + " x",
      start + " white",
      start + " w -",                          // three fields
      start + " w - - 0",                      // five
      start + " w - - 0 1 moves",              // seven
      start + " w a - 0 1",
      start + " w - - 0 -1",
      start + " w - - 0 1234567890",           // more digits than a counter holds
      start + "\nw",                           // the side on another line
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9 w",
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR/9 w",
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABN w",
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR1 w",
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1//RNBAKABNR w",
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAQABNR w",
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/0/RNBAKABNR w",
  };
  for (const std::string& text : refused) EXPECT_FALSE(ParseFen(text).has_value()) << text;
}

// A find needs a placement that starts its own word, a blank, and a side letter that does not run
// on into a longer word. Counters are taken whole or not at all: in "w - - 3 9moves" the 3 is
// dropped along with the 9, leaving the defaults 0 and 1. A candidate that fails is passed over
// and the search goes on behind it.
TEST(Fen, FindFenFindsTheFirstFenInAnyText) {
  const std::string start = kStartFen;
  const std::string other = "4k4/9/9/9/9/9/9/9/4R4/4K4";
  struct Case {
    std::string text;
    std::string placement;
    bool blackToMove;
    int halfMoveClock;
    int fullMoveNumber;
  } const found[] = {
      {start + " w", start, false, 0, 1},
      {start + " b - - 4 9", start, true, 4, 9},
      {"position fen " + start + " w - - 0 1 moves h2e2 h9g7", start, false, 0, 1},
      {"[FEN \"" + other + " b - - 2 31\"]", other, true, 2, 31},
      {"<td class=\"fen\">" + other + " r</td>", other, false, 0, 1},
      {"局面：" + other + " b - - 0 5。次の一手は？", other, true, 0, 5},
      {"# a game\n[Event \"x\"]\n\n" + other + " w - - 1 2\n" + start + " b", other, false, 1, 2},
      {start + "\tw\t-\t-\t7\t8", start, false, 7, 8},
      {start + " w - - 3 9moves", start, false, 0, 1},      // counters ran into a word
      {start + " w - -", start, false, 0, 1},               // counters left off
      {"see http://x.org/a/b/c/d/e/f/g/h/i/j/k and " + start + " b", start, true, 0, 1},
      {"9/9 " + start + "\n" + other + " w", other, false, 0, 1},  // no side on the first line
  };
  for (const Case& c : found) {
    const auto read = FindFen(c.text);
    ASSERT_TRUE(read.has_value()) << c.text;
    // The side passed here is arbitrary, as only the placement is compared. The one character more
    // than its length takes in the blank after it, so a longer last rank cannot match as a prefix.
    EXPECT_EQ(WriteFen(read->board, false).substr(0, c.placement.size() + 1), c.placement + " ")
        << c.text;
    EXPECT_EQ(read->blackToMove, c.blackToMove) << c.text;
    EXPECT_EQ(read->halfMoveClock, c.halfMoveClock) << c.text;
    EXPECT_EQ(read->fullMoveNumber, c.fullMoveNumber) << c.text;
  }
  const std::string none[] = {
      "",
      "no position here",
      start,                               // the side is required
      start + "\nw - - 0 1",               // not on the same line
      start + " white",
      start + " bw",
      start + "\"w",                       // no blank before the side
      "x" + start + " w",                  // part of a longer word
      start + "/9 w",                      // eleven ranks
      "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABN w",
  };
  for (const std::string& text : none) EXPECT_FALSE(FindFen(text).has_value()) << text;
}

// Clipboard text is bounded by the caller, not trusted: a long run of near-positions costs a
// single pass and the position after it is still found.
TEST(Fen, FindFenOverLongText) {
  // Each 44-character line holds two near misses: ten good ranks followed by no side, then eleven
  // ranks followed by one. Some 1490 lines are needed to pass 64 KiB.
  std::string text;
  while (text.size() < 64 * 1024) text += "9/9/9/9/9/9/9/9/9/9 9/9/9/9/9/9/9/9/9/9/9 w\n";
  EXPECT_FALSE(FindFen(text).has_value());
  text += std::string(kStartFen) + " b - - 0 1";
  const auto read = FindFen(text);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->blackToMove);
  // Red's general on its home point shows that the start position was found, since the filler
  // ranks hold no pieces at all.
  EXPECT_EQ(read->board[5][10], kRedGeneral);
}

}  // namespace
}  // namespace sorveta
