#include "record/playok.h"

#include <gtest/gtest.h>

#include <string>

#include "record/fen.h"
#include "record/move_notation.h"
#include "tests/record/notation_fixtures.h"
#include "tests/record/read_error.h"
#include "tests/record/table.h"

namespace sorveta {
namespace {

// The fixture game as PlayOK saves it.
const char kGame[] =
    "FORMAT          WXF\n"
    "GAME            Casual game\n"
    "RED             Ichiro;1650;\n"
    "BLACK           Meilin;1720;\n"
    "DATE            2024-05-06\n"
    "RESULT          1-0\n"
    "START{\n"
    "  1. C2.5     h8+7\n"
    "  2. H2+3     r9.8\n"
    "  3. R1.2     r1+1\n"
    "  4. R9+1     r1.8\n"
    "  5. R9.2     p3+1\n"
    "  6. P3+1     p3+1\n"
    "  7. P3+1     p3.4\n"
    "  8. P3.4     p4+1\n"
    "  9. +R+6     +r+1\n"
    " 10. R2+7     r8+2\n"
    " 11. P4+1     p4.5\n"
    " 12. P4+1     h2+3\n"
    " 13. C5+4\n"
    "}END\n";

// The board after the fixture game's moves, as the ICCS fixture replays them.
Grid FixtureFinalBoard() {
  Grid board{};
  PlaceStartPosition(board, Handicap::kNone);
  for (std::string_view token : testing::FixtureGames().front().moves) {
    const std::optional<Move> m = ParseIccs(token);
    PlayMove(board, *m);
  }
  return board;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(PlayOk, ReadsTheGameAndItsTags) {
  EXPECT_TRUE(LooksLikePlayOk(kGame));
  EXPECT_TRUE(LooksLikePlayOk("\xEF\xBB\xBF\n  FORMAT ICCS\nSTART{\n}END"));
  EXPECT_FALSE(LooksLikePlayOk("[Game \"Chinese Chess\"]\n1. h2e2 *\n"));
  EXPECT_FALSE(LooksLikePlayOk("FORMAT WXF\n"));
  EXPECT_FALSE(LooksLikePlayOk("FORMATTED START{"));

  const PgnReadResult read = ReadPlayOk(kGame, testing::WindowTexts());
  ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);
  const GameRecord& record = *read.record;
  EXPECT_EQ(record.Size(), 25);
  EXPECT_EQ(record.PositionAt(record.Size()).board, FixtureFinalBoard());
  EXPECT_EQ(record.Start().mode, GameMode::kTwoPlayers);
  EXPECT_FALSE(record.Start().blackFirst);
  EXPECT_EQ(record.Moves()[16].line, "017:車八進六");  // the record counts from the screen's left
  // The board does not decide the game: the file's result stands.
  EXPECT_EQ(record.Result(), GameResult::kRedWins);
  const std::map<std::string, std::string> tags = {{"Format", "WXF"},      {"Event", "Casual game"},
                                                   {"Red", "Ichiro"},      {"Black", "Meilin"},
                                                   {"Date", "2024.05.06"}, {"Result", "1-0"}};
  EXPECT_EQ(read.tags, tags);
}

// A start position of its own, black to move, moves in ICCS and a result after the moves.
TEST(PlayOk, StartsFromItsFen) {
  const char text[] =
      "FORMAT ICCS\n"
      "RED ;;\n"
      "FEN 4k4/9/9/9/9/9/9/9/4R4/4K4 b\n"
      "START{\n"
      "1... e9d9 2. e1d1 0-1\n"
      "}END\n";
  const PgnReadResult read = ReadPlayOk(text);
  ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);
  EXPECT_TRUE(read.record->Start().blackFirst);
  EXPECT_EQ(read.record->Size(), 2);
  EXPECT_EQ(WriteFen(read.record->PositionAt(2).board, true),
            "3k5/9/9/9/9/9/9/9/3R5/4K4 b - - 0 1");
  EXPECT_EQ(read.record->Result(), GameResult::kBlackWins);
  EXPECT_FALSE(read.tags.contains("Red"));  // no name before the ';'
}

// Faults name their kind, and a move's fault its half-move and its text.
TEST(PlayOk, FaultsAreNamed) {
  struct Case {
    std::string text;
    PgnErrorKind kind;
    int halfMove;
    std::string token;
  };
  const std::string game = kGame;
  const Case cases[] = {
      {Replaced(game, "r1.8", "x1.8"), PgnErrorKind::kBadToken, 8, "x1.8"},
      {Replaced(game, "p4.5", "p4.9"), PgnErrorKind::kBadToken, 22, "p4.9"},
      // Red's general steps to face black's, which ends the game before black's move.
      {"FORMAT WXF\nFEN 3k5/9/9/9/9/9/9/9/9/4K4 w\nSTART{ 1. K5.6 k4+1 }END",
       PgnErrorKind::kMoveAfterEnd, 2, "k4+1"},
      {Replaced(game, " 13. C5+4", " 13. C5+4 1-0 P4+1"), PgnErrorKind::kBadToken, 26, "P4+1"},
      {Replaced(game, "}END", ""), PgnErrorKind::kTruncated, 0, ""},
      {Replaced(game, "START{", ""), PgnErrorKind::kTruncated, 0, ""},
      {Replaced(game, "FORMAT          WXF\n", ""), PgnErrorKind::kNotPgn, 0, ""},
      {Replaced(game, "RESULT          1-0", "RESULT won"), PgnErrorKind::kBadTag, 0, "RESULT won"},
      {Replaced(game, "GAME            Casual game", "GAME: x"), PgnErrorKind::kBadTag, 0,
       "GAME: x"},
      {Replaced(game, "DATE", "FEN 9/9 w\nDATE"), PgnErrorKind::kBadFen, 0, "9/9 w"},
      {"FORMAT WXF\n\xFF\nSTART{}END", PgnErrorKind::kNotUtf8, 0, ""},
  };
  for (const Case& c : cases) {
    const PgnReadResult read = ReadPlayOk(c.text);
    ASSERT_TRUE(read.error.has_value()) << c.text;
    EXPECT_FALSE(read.record.has_value());
    EXPECT_EQ(read.error->kind, c.kind) << c.text;
    EXPECT_EQ(read.error->halfMove, c.halfMove) << c.text;
    EXPECT_EQ(read.error->token, c.token) << c.text;
  }
  // A number written against its move is no fault.
  EXPECT_TRUE(ReadPlayOk(Replaced(game, " 11. P4+1", " 11.P4+1")).record.has_value());
}

}  // namespace
}  // namespace sorveta
