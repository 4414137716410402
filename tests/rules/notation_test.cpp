/*
 * Pins the text of the game record: the wording of a half-move, its number and the ten rows that
 * hold it. The wording tests build a state from a drawn board and a ply count and compare whole
 * lines, since MoveText reads the piece from the origin point. The row test keeps one set of rows
 * through eleven stores in ply order, each building on the last.
 */
#include "rules/notation.h"

#include <gtest/gtest.h>

#include "tests/support/board_text.h"

namespace sorveta {
namespace {

GameState StateWith(std::string_view boardText, int plyCount) {
  GameState s;
  s.board = testing::ParseBoard(boardText);
  s.plyCount = plyCount;
  return s;
}

// A board where the pieces of the later example moves stand on their origins.
constexpr std::string_view kMidGame =
    "rhe.a.ehr\n"
    "....k....\n"
    ".c.....c.\n"
    "p.p.p.p.p\n"
    "....R....\n"
    ".........\n"
    "P.P.P.P.P\n"
    ".C.....C.\n"
    ".........\n"
    "RHEAKAEHR\n";

// Forward is a falling rank for red and a rising one for black: red 10 to 8 is 進二, black 1 to 2 is
// 進１. The piece on the origin sets the side and the numerals, not the parity of plyCount, so a
// count of 0 goes with 将５退１ as well as 帥五進一.
TEST(MoveText, ExampleLines) {
  struct Case {
    std::string_view board;
    int plyCount, fromFile, fromRank, toFile, toRank;
    const char* line;
  } const cases[] = {
      {testing::kStartBoard, 0, 1, 10, 1, 8, "001:車一進二"},
      {testing::kStartBoard, 0, 2, 8, 5, 8, "001:炮二平五"},
      {testing::kStartBoard, 1, 8, 3, 5, 3, "002:炮８平５"},
      {testing::kStartBoard, 1, 2, 1, 3, 3, "002:馬２進３"},
      {testing::kStartBoard, 2, 3, 7, 3, 6, "003:兵三進一"},
      {testing::kStartBoard, 5, 5, 1, 5, 2, "006:将５進１"},
      {testing::kStartBoard, 6, 4, 10, 5, 9, "007:士四進五"},
      {testing::kStartBoard, 9, 7, 1, 5, 3, "010:象７進５"},
      {kMidGame, 11, 9, 10, 9, 1, "012:車九進九"},
      {kMidGame, 16, 5, 5, 5, 10, "017:車五退五"},
      // The general writes one after 進 and 退 whatever the distance.
      {kMidGame, 0, 5, 2, 5, 1, "001:将５退１"},
      {kMidGame, 0, 5, 10, 5, 9, "001:帥五進一"},
      {kMidGame, 0, 5, 2, 4, 2, "001:将５平４"},
      // Advisors, elephants and horses write the target file, never a distance.
      {kMidGame, 0, 3, 10, 5, 8, "001:相三進五"},
      {kMidGame, 0, 2, 1, 3, 3, "001:馬２進３"},
      {kMidGame, 0, 5, 5, 1, 5, "001:車五平一"},
  };
  for (const Case& c : cases) {
    const GameState s = StateWith(c.board, c.plyCount);
    EXPECT_EQ(MoveText(s, c.fromFile, c.fromRank, c.toFile, c.toRank), c.line) << c.line;
  }
}

TEST(MoveText, SoldiersAcrossTheRiverAndBackward) {
  const GameState s = StateWith(
      ".........\n"
      "....k....\n"
      ".........\n"
      ".........\n"
      "..P......\n"
      ".....p...\n"
      ".........\n"
      ".........\n"
      ".........\n"
      "....K....\n",
      0);
  EXPECT_EQ(MoveText(s, 3, 5, 4, 5), "001:兵三平四");
  EXPECT_EQ(MoveText(s, 6, 6, 7, 6), "001:卒６平７");
  EXPECT_EQ(MoveText(s, 6, 6, 6, 7), "001:卒６進１");
  EXPECT_EQ(MoveText(s, 3, 5, 3, 4), "001:兵三進一");
  // Legal moves never take these; the line ends with the piece name.
  EXPECT_EQ(MoveText(s, 3, 5, 3, 6), "001:兵");
  EXPECT_EQ(MoveText(s, 5, 2, 5, 2), "001:将５平５");
}

// The number is plyCount plus one, padded to three digits but not cut to them: 8 gives 009 and 999
// gives 1000.
TEST(MoveNumber, LeadingZerosToThreeDigits) {
  const std::pair<int, const char*> cases[] = {{0, "001:"},   {8, "009:"},   {9, "010:"},
                                               {98, "099:"},  {99, "100:"},  {998, "999:"},
                                               {999, "1000:"}};
  for (const auto& [plyCount, number] : cases) EXPECT_EQ(MoveNumber(plyCount), number);
}

TEST(StoreRecordLine, FillsThenScrollsFromTheEleventhHalfMove) {
  RecordRows rows;
  for (int ply = 0; ply < 10; ++ply) EXPECT_EQ(StoreRecordLine(rows, ply, MoveNumber(ply)), ply + 1);
  EXPECT_EQ(rows[1], "001:    ");
  EXPECT_EQ(rows[10], "010:    ");
  // All ten rows are full, so they move up by one: 001 drops out, 002 reaches row 1 and 011 takes
  // row 10.
  EXPECT_EQ(StoreRecordLine(rows, 10, MoveNumber(10)), 10);
  EXPECT_EQ(rows[1], "002:    ");
  EXPECT_EQ(rows[9], "010:    ");
  EXPECT_EQ(rows[10], "011:    ");
  for (int i = 1; i <= 10; ++i) {
    const std::string& line = rows[i];
    // The size is checked first because the lines below count back from the end, and a shorter
    // line would wrap the index.
    ASSERT_GE(line.size(), 5u);
    EXPECT_EQ(line.substr(line.size() - 4), "    ");
    // A non-blank just before the four blanks shows that moving a row up does not pad it again.
    EXPECT_NE(line[line.size() - 5], ' ');
  }
}

TEST(MoveText, TheNumberComesFromTheMovesMadeBeforeIt) {
  // The state's count of 7 serves only when the call passes none, which gives 008.
  const GameState s = StateWith(testing::kStartBoard, 7);
  EXPECT_EQ(MoveText(s, 0, 2, 8, 5, 8), "001:炮二平五");
  EXPECT_EQ(MoveText(s, 99, 2, 8, 5, 8), "100:炮二平五");
  EXPECT_EQ(MoveText(s, 2, 8, 5, 8), "008:炮二平五");
}

}  // namespace
}  // namespace sorveta
