#include "record/uci.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/fen.h"
#include "record/iccs.h"
#include "rules/game_state.h"

namespace sorveta {
namespace {

Move H(const char* iccs) { return *ParseIccs(iccs); }

TEST(UciMove, BothRankCountsBothWays) {
  struct Case {
    const char* iccs;
    const char* zero;  // ranks 0..9
    const char* one;   // ranks 1..10
  } const cases[] = {
      {"h2e2", "h2e2", "h3e3"},
      {"a0a9", "a0a9", "a1a10"},
      {"i9h7", "i9h7", "i10h8"},
      {"e0e1", "e0e1", "e1e2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iccs);
    EXPECT_EQ(UciMoveText(H(c.iccs), 0), c.zero);
    EXPECT_EQ(UciMoveText(H(c.iccs), 1), c.one);
    EXPECT_EQ(ReadUciMove(c.zero, 0), H(c.iccs));
    EXPECT_EQ(ReadUciMove(c.one, 1), H(c.iccs));
  }
  EXPECT_EQ(ReadUciMove("H3E3", 1), H("h2e2"));
  // A rank outside the count, a missing point, a file past i, a dash, anything after.
  for (const char* bad : {"", "a0a10", "h2e", "j2e2", "h2-e2", "h2e2e2", "h2e2x", "h2e2 "})
    EXPECT_FALSE(ReadUciMove(bad, 0).has_value()) << bad;
  for (const char* bad : {"a0a1", "a1a11", "a11a1"})
    EXPECT_FALSE(ReadUciMove(bad, 1).has_value()) << bad;
}

TEST(UciCommand, PositionAndGo) {
  Grid start{};
  PlaceStartPosition(start, Handicap::kNone);
  const std::string fen = WriteFen(start, false);
  EXPECT_EQ(UciPositionCommand(start, false, {}, 1), "position fen " + fen);
  EXPECT_EQ(UciPositionCommand(start, true, {H("h7e7"), H("h2e2")}, 1),
            "position fen " + WriteFen(start, true) + " moves h8e8 h3e3");
  EXPECT_EQ(UciPositionCommand(start, false, {H("h2e2")}, 0),
            "position fen " + fen + " moves h2e2");

  EXPECT_EQ(UciGoCommand(1000, 0, true), "go infinite");
  EXPECT_EQ(UciGoCommand(1000, 7, false), "go depth 7");
  EXPECT_EQ(UciGoCommand(250, 0, false), "go movetime 250");
  EXPECT_EQ(UciGoCommand(0, 0, false), "go movetime 1");
}

TEST(UciInfo, ExactScoresOfTheFirstLineWithAVariation) {
  const auto info =
      ReadUciInfo("info depth 9 seldepth 12 multipv 1 score cp -35 nodes 100 pv h3e3 h8e8 a1a2", 1);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->depth, 9);
  EXPECT_FALSE(info->mate);
  EXPECT_EQ(info->score, -35);
  EXPECT_EQ(info->pv, (std::vector<Move>{H("h2e2"), H("h7e7"), H("a0a1")}));

  struct Case {
    const char* line;
    bool mate;
    int score;
    std::size_t pv;
  } const read[] = {
      {"info depth 3 score mate 2 pv h7e7", true, 2, 1},
      {"info depth 3 score mate -1 pv h7e7", true, -1, 1},
      {"info depth 1 score mate 0 pv", true, 0, 0},  // mated: a pv with no move
      {"info  score   cp  +12  pv h7e7", false, 12, 1},
      // The variation stops at its first word that is no move.
      {"info score cp 5 pv h7e7 zz h2e2", false, 5, 1},
      // A word of the variation is never a keyword.
      {"info score cp 5 pv h7e7 string", false, 5, 1},
  };
  for (const Case& c : read) {
    SCOPED_TRACE(c.line);
    const auto got = ReadUciInfo(c.line, 0);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->mate, c.mate);
    EXPECT_EQ(got->score, c.score);
    EXPECT_EQ(got->pv.size(), c.pv);
  }
  for (const char* ignored : {
           "info string depth 3 score cp 5 pv h7e7",
           "info depth 3 score cp 5 lowerbound pv h7e7",
           "info depth 3 score cp 5 upperbound pv h7e7",
           "info depth 3 multipv 2 score cp 5 pv h7e7",
           "info depth 3 score cp x5 pv h7e7",
           "info depth 3 score wdl 500 pv h7e7",
           "info depth 3 score cp 99999999999 pv h7e7",
           "info depth 3 pv h7e7",
           "info depth 3 score cp 5",
           "bestmove h7e7",
           "",
       })
    EXPECT_FALSE(ReadUciInfo(ignored, 0)) << ignored;
}

TEST(UciBestMove, TheWordAfterBestmove) {
  EXPECT_EQ(UciBestMoveWord("bestmove h3e3 ponder h8e8"), "h3e3");
  EXPECT_EQ(UciBestMoveWord("bestmove  (none)"), "(none)");
  EXPECT_EQ(UciBestMoveWord("bestmove"), "");
  EXPECT_FALSE(UciBestMoveWord("info bestmove h3e3"));
  EXPECT_FALSE(UciBestMoveWord("bestmoves h3e3"));
  EXPECT_TRUE(UciNoMove("(none)"));
  EXPECT_TRUE(UciNoMove("0000"));
  EXPECT_FALSE(UciNoMove("a0a1"));
}

}  // namespace
}  // namespace sorveta
