/*
 * Pins down the start position, the step, value and text tables, what a reset touches, and the
 * board text the tests are written in. Boards are compared as text, so most of the position checks
 * lean on FormatBoard, which the last test checks together with ParseBoard. Squares are addressed
 * as board[file][rank], both counted from 1.
 */
#include "rules/game_state.h"
#include "rules/notation.h"

#include <gtest/gtest.h>

#include "engine/movegen.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

using testing::FormatBoard;
using testing::ParseBoard;

TEST(StartPosition, HandicapsLeaveOutRedChariotsOnly) {
  struct Case {
    Handicap handicap;
    std::string_view lastRank;
  } const cases[] = {
      {Handicap::kNone, "RHEAKAEHR"},
      {Handicap::kLeftChariot, ".HEAKAEHR"},
      {Handicap::kBothChariots, ".HEAKAEH."},
  };
  for (const Case& c : cases) {
    std::string expected(testing::kStartBoard);
    // The text ends with the nine squares of rank 10 and a newline, so that rank starts 10
    // characters from the end.
    expected.replace(expected.size() - 10, 9, c.lastRank);
    Grid board;
    board[3][3] = 99;  // stale content must go
    PlaceStartPosition(board, c.handicap);
    EXPECT_EQ(FormatBoard(board), expected);
  }
}

TEST(StartPosition, RowZeroAndColumnZeroStayEmpty) {
  Grid board{};
  PlaceStartPosition(board, Handicap::kNone);
  // Index 0 is outside the board in both directions; the grid starts cleared, so a non-zero value
  // here was written by PlaceStartPosition.
  for (int i = 0; i <= kRanks; ++i) EXPECT_EQ(board[0][i], 0);
  for (int i = 0; i <= kFiles; ++i) EXPECT_EQ(board[i][0], 0);
}

TEST(Tables, StepsValuesAndTexts) {
  const int counts[8] = {0, 4, 4, 4, 8, 19, 19, 3};
  // Entry 0 of a kStepRank row holds the number of steps, and the steps themselves start at index
  // 1. The file table keeps 0 there.
  for (int t = 0; t < 8; ++t) EXPECT_EQ(kStepRank[t][0], counts[t]) << "type " << t;
  for (int t = 0; t < 8; ++t) EXPECT_EQ(kStepFile[t][0], 0);
  // The horse's steps in table order, (rank, file).
  const int horseRank[] = {2, 2, -2, -2, 1, -1, 1, -1};
  const int horseFile[] = {1, -1, 1, -1, 2, 2, -2, -2};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(kStepRank[kHorse][i + 1], horseRank[i]);
    EXPECT_EQ(kStepFile[kHorse][i + 1], horseFile[i]);
  }
  EXPECT_EQ(kStepRank[kSoldier][1], -1);
  EXPECT_EQ(kStepFile[kSoldier][2], 1);
  EXPECT_EQ(kStepFile[kSoldier][3], -1);
  // The OR is zero only when both parts are: the chariot's first eight steps keep the rank, the
  // cannon's keep the file.
  for (int i = 1; i < 9; ++i) EXPECT_EQ(kStepRank[kChariot][i] | kStepFile[kCannon][i], 0);

  const int values[8] = {0, 50, 2, 2, 4, 9, 5, 1};
  for (int t = 0; t < 8; ++t) EXPECT_EQ(kPieceValue[t], values[t]);

  using std::string;
  // Entries 1 to 9 and 11 to 19 are two sets of the same digits, 10 apart. The piece names use
  // that offset too, with black's from 11, and the words for direction sit between at 8 to 10.
  EXPECT_EQ(string(kNumerals[1]), "１");
  EXPECT_EQ(string(kNumerals[9]), "９");
  EXPECT_EQ(string(kNumerals[11]), "一");
  EXPECT_EQ(string(kNumerals[19]), "九");
  EXPECT_EQ(string(kNumerals[0]), "");
  EXPECT_EQ(string(kNumerals[10]), "");
  EXPECT_EQ(string(kPieceNames[1]), "帥");
  EXPECT_EQ(string(kPieceNames[11]), "将");
  EXPECT_EQ(string(kPieceNames[13]), "象");
  EXPECT_EQ(string(kPieceNames[17]), "卒");
  EXPECT_EQ(string(kPieceNames[8]) + kPieceNames[9] + kPieceNames[10], "進退平");
  EXPECT_EQ(string(kPieceNames[0]) + kPieceNames[18] + kPieceNames[19], "");
}

TEST(ResetGame, ResetsPerGameFieldsAndKeepsHistory) {
  GameState s;
  s.selFile = 3;
  s.selRank = 4;
  s.turnSide = 1;
  s.computerTurn = 1;
  s.plyCount = 17;
  s.history1[5][5] = kRedChariot;
  s.history2[4][4] = kBlackHorse;
  s.compFromFile = 7;
  ResetGame(s, Handicap::kNone);
  EXPECT_EQ(FormatBoard(s.board), testing::kStartBoard);
  // The fields set above were all positive, so one left unreset would make the sum non-zero.
  EXPECT_EQ(s.selFile + s.selRank + s.turnSide + s.computerTurn + s.plyCount, 0);
  EXPECT_EQ(s.history1[5][5], kRedChariot);
  EXPECT_EQ(s.history2[4][4], kBlackHorse);
  EXPECT_EQ(s.compFromFile, 7);
}

TEST(BoardText, RoundTripsAndRejectsBadInput) {
  const Grid board = ParseBoard(testing::kStartBoard);
  EXPECT_EQ(board[5][10], kRedGeneral);
  EXPECT_EQ(board[2][1], kBlackHorse);
  EXPECT_EQ(FormatBoard(board), testing::kStartBoard);
  // The first text is too short; the second has the right 90 squares but an unknown letter.
  EXPECT_THROW(ParseBoard("k"), std::invalid_argument);
  EXPECT_THROW(ParseBoard(std::string(90, 'x')), std::invalid_argument);
}

}  // namespace
}  // namespace sorveta
