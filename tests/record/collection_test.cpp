#include "record/game_collection.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/record/encoded_text.h"
#include "tests/record/read_error.h"
#include "tests/record/xqf_writer.h"

namespace sorveta {
namespace {

// Four games as collections hold them: a tagged game, one without a result that ends where the
// next tags begin, one with an illegal third move, and bare moves after a result.
const std::string kFourGames =
    "% written by hand\n"
    "[Event \"Club \x01"
    "championship\"]\n[White \"Lin\"]\n[Black \"Wu\"]\n[Result \"1-0\"]\n\n"
    "1. h2e2 h9g7 2. h0g2 {a comment [with a bracket]} i9h9 1-0\n\n"
    "{a note between games}\n"
    "[Event \"Open\"]\n[Result \"0-1\"]\n\n1. b2e2 b9c7\n\n"
    "[Event \"Broken\"]\n\n1. h2e2 h9g7 2. e2e9 *\n"
    "1. c3c4 1/2-1/2\n";

TEST(Collection, ListsEveryGameAndMarksTheBadOne) {
  const CollectionRead read = ReadCollection(kFourGames);
  ASSERT_TRUE(read.collection.has_value());
  const Collection& games = *read.collection;
  EXPECT_EQ(games.format, GameFormat::kPgn);
  ASSERT_EQ(games.games.size(), 4u);

  struct Expected {
    const char* event;
    int halfMoves;
    std::optional<PgnErrorKind> error;
    GameResult result;
  } const expected[] = {
      {"Club  championship", 4, std::nullopt, GameResult::kRedWins},
      {"Open", 2, std::nullopt, GameResult::kBlackWins},  // from the tag: the moves stop
      {"Broken", 2, PgnErrorKind::kIllegalMove, GameResult::kOngoing},
      {"", 1, std::nullopt, GameResult::kDraw},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const GameEntry& entry = games.games[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(entry.number, static_cast<int>(i) + 1);
    const auto event = entry.tags.find("Event");
    EXPECT_EQ(event == entry.tags.end() ? "" : event->second, expected[i].event);
    EXPECT_EQ(entry.halfMoves, expected[i].halfMoves);
    EXPECT_EQ(entry.error.has_value(), expected[i].error.has_value());
    // Reading the game in full agrees with its line in the list.
    const PgnReadResult game = ReadCollectionGame(games, i);
    if (expected[i].error) {
      ASSERT_TRUE(entry.error && game.error);
      EXPECT_EQ(entry.error->kind, *expected[i].error);
      EXPECT_EQ(game.error->kind, entry.error->kind);
      EXPECT_EQ(game.error->halfMove, 3);
      EXPECT_EQ(game.error->token, "e2e9");
    } else {
      ASSERT_TRUE(game.record.has_value()) << testing::Described(*game.error);
      EXPECT_EQ(game.record->Size(), entry.halfMoves);
      EXPECT_EQ(game.record->Result(), expected[i].result);
    }
  }
  EXPECT_EQ(games.games[0].tags.at("Red"), "Lin");
}

TEST(Collection, ResultsAreWrittenBackAsTheyWereRead) {
  for (const char* result : {"1-0", "0-1", "1/2-1/2"}) {
    const std::string text = std::string("[Variant \"xiangqi\"]\n\n1. h2e2 h9g7 ") + result + "\n";
    const CollectionRead read = ReadCollection(text);
    ASSERT_TRUE(read.collection.has_value()) << result;
    const PgnReadResult game = ReadCollectionGame(*read.collection, 0);
    ASSERT_TRUE(game.record.has_value()) << result;
    const std::string written = WritePgn(*game.record, {});
    EXPECT_NE(written.find(std::string("[Result \"") + result + "\"]"), std::string::npos);
    EXPECT_NE(written.find(std::string("\n") + result + "\n"), std::string::npos) << written;
  }
}

TEST(Collection, FilesThatHoldNoGameSayWhy) {
  struct Case {
    const char* what;
    std::string bytes;
    PgnErrorKind kind;
  } const cases[] = {
      {"a letter", "Dear Lin,\nthank you for the game.\n", PgnErrorKind::kNotPgn},
      {"empty", "", PgnErrorKind::kNotPgn},
      {"binary", std::string("PK\x03\x04\0\0\x14", 7), PgnErrorKind::kNotPgn},
      {"chess", "[Event \"x\"]\n[Variant \"chess\"]\n\n1. e4 e5 *\n", PgnErrorKind::kNotXiangqi},
      {"tags alone", "[Event \"x\"]\n\n*\n", PgnErrorKind::kNotXiangqi},
  };
  for (const Case& c : cases) {
    const CollectionRead read = ReadCollection(c.bytes);
    // A file of one bad game lists it with its reason; the window says the reason.
    std::optional<PgnError> error = read.error;
    if (read.collection && read.collection->games.size() == 1)
      error = read.collection->games[0].error;
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_EQ(error->kind, c.kind) << c.what << ": " << testing::Described(*error);
  }
}

// The same collection in each encoding opens in that encoding without a question, as only its
// reading replays the moves or reads like a game record; a file two readings fit equally asks.
TEST(Collection, EncodingsAreRecognisedOrAskedFor) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<TextEncoding> expected;  // one: opened in it; more: the choices offered
  } const cases[] = {
      {"GBK, simplified book notation",
       testing::Encode("[Event \"全国象棋锦标赛\"]\n[White \"张强\"]\n[Black \"李明\"]\n\n"
                       "1. 炮二平五 马８进７ 2. 马二进三 车９平８ 1-0\n",
                       "GB18030"),
       {TextEncoding::kGb18030}},
      {"Big5, traditional book notation",
       testing::Encode("[Event \"全國象棋錦標賽\"]\n[White \"張強\"]\n\n"
                       "1. 炮二平五 馬８進７ 2. 馬二進三 車９平８ 1-0\n",
                       "BIG5"),
       {TextEncoding::kBig5}},
      {"Shift_JIS, the record's own forms",
       testing::Encode("[Event \"将棋会館の例会\"]\n[White \"山田\"]\n\n"
                       "1. 炮二平五 馬８進７ 2. 馬二進三 車９平８ 1-0\n",
                       "CP932"),
       {TextEncoding::kShiftJis}},
      {"GBK names, ICCS moves",
       testing::Encode("[Event \"象棋\"]\n[White \"张强\"]\n[Black \"李明\"]\n\n"
                       "1. h2e2 h9g7 1-0\n",
                       "GB18030"),
       {TextEncoding::kGb18030}},
      // 阿阿 in GBK is 陝陝 in Big5: everyday characters either way, and the moves are ASCII.
      {"a name that reads in two encodings", "[White \"\xB0\xA2\xB0\xA2\"]\n\n1. h2e2 h9g7 1-0\n",
       {TextEncoding::kGb18030, TextEncoding::kBig5}},
  };
  for (const Case& c : cases) {
    const CollectionRead read = ReadCollection(c.bytes);
    if (c.expected.size() == 1) {
      ASSERT_TRUE(read.collection.has_value()) << c.what << ": " << read.choices.size();
      EXPECT_EQ(read.collection->encoding, c.expected[0]) << c.what;
      ASSERT_EQ(read.collection->games.size(), 1u);
      EXPECT_FALSE(read.collection->games[0].error) << c.what;
    } else {
      EXPECT_EQ(read.choices, c.expected) << c.what;
    }
    // Reading again in an encoding offered, or forced, gives that reading.
    const CollectionRead forced = ReadCollection(c.bytes, c.expected[0]);
    ASSERT_TRUE(forced.collection.has_value()) << c.what;
    EXPECT_EQ(forced.collection->encoding, c.expected[0]);
  }
  // Bytes no encoding reads say so.
  const CollectionRead unknown = ReadCollection("\x81\x20\xff\x80");
  ASSERT_TRUE(unknown.error.has_value());
  EXPECT_EQ(unknown.error->kind, PgnErrorKind::kEncoding);
}

// PlayOK's text and XQF files open through the same door as PGN, as one game each.
TEST(Collection, OtherFormatsAreRecognised) {
  auto playOk = [](const std::string& red) {
    return "FORMAT WXF\nRED " + red + ";1600;\nBLACK Wu;1500;\nRESULT 0-1\nSTART{\n1. C2.5 h8+7\n}END\n";
  };
  testing::XqfGame xqf;
  PlaceStartPosition(xqf.board, Handicap::kNone);
  xqf.red = testing::Encode("张强", "GB18030");
  xqf.moves = testing::Line({{2, 8, 5, 8}, {8, 1, 7, 3}});
  struct Case {
    const char* what;
    std::string bytes;
    GameFormat format;
    const char* red;
  } const cases[] = {
      {"PlayOK", playOk("Lin"), GameFormat::kPlayOk, "Lin"},
      {"PlayOK in GBK", testing::Encode(playOk("林小明"), "GB18030"), GameFormat::kPlayOk, "林小明"},
      {"XQF", testing::WriteXqf(xqf), GameFormat::kXqf, "张强"},
  };
  for (const Case& c : cases) {
    const CollectionRead read = ReadCollection(c.bytes);
    ASSERT_TRUE(read.collection.has_value()) << c.what;
    EXPECT_EQ(read.collection->format, c.format) << c.what;
    ASSERT_EQ(read.collection->games.size(), 1u);
    EXPECT_EQ(read.collection->games[0].tags.at("Red"), c.red);
    const PgnReadResult game = ReadCollectionGame(*read.collection, 0);
    ASSERT_TRUE(game.record.has_value()) << c.what << ": " << testing::Described(*game.error);
    EXPECT_EQ(game.record->Size(), 2);
    EXPECT_EQ(game.record->Moves()[1].move, (Move{8, 1, 7, 3})) << c.what;
  }
}

}  // namespace
}  // namespace sorveta
