/*
 * Checks that a recorded xiangqi game survives being written as PGN text and read back, and that
 * the reader refuses faulty text with a precise error. Games come from a seeded table or from a
 * fixed move list replayed onto a start position, pass through WritePgn and ReadPgn, and are
 * compared move by move, point by point, or as exact text. ReadPgn is expected to yield either a
 * record or an error, so the tests assert which one is present before dereferencing it. Points are
 * counted from 0, the position before the first move, so a game of n moves has n + 1 of them.
 */
#include "record/pgn.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/record/read_error.h"
#include "tests/record/table.h"

namespace sorveta {
namespace {

using testing::Table;
using testing::TableSetup;

// Takes the point by value, so clearing the field changes a copy and neither the record nor the
// table's own points are touched.
GamePoint WithoutSearchDepth(GamePoint p) {
  p.state.searchDepth = 0;  // how deep the computer looked is not part of the game
  return p;
}

// A saved game opens as the same game: the same moves and lines, and at every point where the
// player was to move the same state as when it was played.
TEST(Pgn, WrittenGamesReadBackStateForState) {
  const TableSetup setups[] = {{GameMode::kComputer, Handicap::kNone, false},
                               {GameMode::kComputer, Handicap::kLeftChariot, true},
                               {GameMode::kComputer, Handicap::kBothChariots, false},
                               {GameMode::kTwoPlayers, Handicap::kNone, false},
                               {GameMode::kTwoPlayers, Handicap::kBothChariots, false}};
  // Incremented before use, so the fifteen games run on seeds 101 to 115, and the number shown in
  // a failure message is enough to replay that game.
  unsigned seed = 100;
  for (const TableSetup& setup : setups) {
    for (int game = 0; game < 3; ++game) {
      Table table(setup, ++seed);
      // The argument grows from 40 to 70 to 100 within each setup. Nothing below relies on that
      // many moves having been made; the checks go by the size of the played record.
      table.Play(40 + 30 * game);
      const GameRecord& played = table.record();
      const std::string text = WritePgn(played, {});
      const PgnReadResult read = ReadPgn(text, testing::WindowTexts());
      // Must be fatal because the next line dereferences the record. The error is dereferenced
      // only when the assertion fails, since the streamed message is not evaluated otherwise.
      ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error) << "\n" << text;
      const GameRecord& opened = *read.record;

      EXPECT_EQ(opened.Start().board, played.Start().board);
      EXPECT_EQ(opened.Start().mode, played.Start().mode);
      EXPECT_EQ(opened.Start().blackFirst, played.Start().blackFirst);
      // Fatal as well: the loop below indexes both move lists up to the played size.
      ASSERT_EQ(opened.Size(), played.Size()) << text;
      // A game just read stands at its last move, not at its start.
      EXPECT_EQ(opened.Cursor(), opened.Size());
      EXPECT_EQ(opened.Result(), played.Result());
      for (int i = 0; i < played.Size(); ++i) {
        const RecordedMove& a = opened.Moves()[i];
        const RecordedMove& b = played.Moves()[i];
        EXPECT_EQ(a.move, b.move);
        EXPECT_EQ(a.moving, b.moving);
        EXPECT_EQ(a.captured, b.captured);
        EXPECT_EQ(a.line, b.line);
        EXPECT_EQ(a.byComputer, b.byComputer);
        EXPECT_EQ(a.end, b.end);
      }
      const auto& points = table.playerPoints();
      // Runs one past the last move index because point k is the position after k moves. Entries
      // are empty where no state was kept, and those are skipped.
      for (int k = 0; k <= played.Size(); ++k) {
        if (!points[k]) continue;
        EXPECT_EQ(WithoutSearchDepth(opened.PointAt(k)), WithoutSearchDepth(*points[k]))
            << "seed " << seed << " point " << k;
      }
      // Compares the end of the game with the table's live board, which covers the last point even
      // when the loop above skipped it.
      EXPECT_EQ(opened.PositionAt(opened.Size()).board, table.state().board);
      // Written again, the same text.
      EXPECT_EQ(WritePgn(opened, {}), text);
    }
  }
}

TEST(Pgn, TheFileNamesTheGameAndItsMoves) {
  RecordStart start;
  start.mode = GameMode::kComputer;
  PlaceStartPosition(start.board, Handicap::kLeftChariot);
  // Black opening shows up in three places of the expected text: the b in the FEN, the first move
  // numbered 1... with no red move, and red's reply starting number 2.
  start.blackFirst = true;
  std::optional<ReplayError> error;
  GameRecord record =
      GameRecord::Replay(start, {{8, 3, 5, 3}, {8, 8, 5, 8}, {2, 1, 3, 3}}, {}, &error);
  ASSERT_FALSE(error.has_value());
  record.SetResult(GameResult::kRedWins);
  const std::string text =
      WritePgn(record, {"Casual \"game\"", "Tokyo", "2024.05.06", "Player", "Sorveta", {}});
  // Compared whole, so tag order, spacing and line breaks are all fixed here. The quotes in the
  // event name come out escaped with backslashes, Round is written as a dash although no value was
  // given, and the missing left chariot leaves the last FEN rank as 1NBAKABNR.
  EXPECT_EQ(text,
            "[Game \"Chinese Chess\"]\n"
            "[Variant \"xiangqi\"]\n"
            "[Event \"Casual \\\"game\\\"\"]\n"
            "[Site \"Tokyo\"]\n"
            "[Date \"2024.05.06\"]\n"
            "[Round \"-\"]\n"
            "[Red \"Player\"]\n"
            "[Black \"Sorveta\"]\n"
            "[Result \"1-0\"]\n"
            "[Mode \"computer\"]\n"
            "[SetUp \"1\"]\n"
            "[FEN \"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/1NBAKABNR b - - 0 1\"]\n"
            "[Format \"ICCS\"]\n"
            "\n"
            "1... H7-E7 {001:炮８平５}\n"
            "2. H2-E2 {002:炮八平五} B9-C7 {003:馬２進３}\n"
            "1-0\n");
}

// Each result goes out as its token, in the tag and after the moves, and comes back; a draw is
// only ever claimed, so it comes back from the file alone. Further tags follow the usual ones and
// are read back with them.
TEST(Pgn, ResultsAndFurtherTagsGoOutAndComeBack) {
  RecordStart start;
  start.mode = GameMode::kTwoPlayers;
  PlaceStartPosition(start.board, Handicap::kNone);
  std::optional<ReplayError> error;
  const GameRecord played = GameRecord::Replay(start, {{8, 8, 5, 8}, {8, 3, 5, 3}}, {}, &error);
  ASSERT_FALSE(error.has_value());
  PgnTags tags;
  // The Termination text stays the same while the result changes from case to case, so the result
  // read back has to come from the result token and not from this wording.
  tags.more = {{"Time", "21:45:02"}, {"Termination", "黒方投了です"}};
  struct Case {
    GameResult result;
    const char* token;
  } const cases[] = {{GameResult::kRedWins, "1-0"},
                     {GameResult::kBlackWins, "0-1"},
                     {GameResult::kDraw, "1/2-1/2"},
                     {GameResult::kOngoing, "*"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    // A fresh copy for each case, so no result carries over to the next one.
    GameRecord record = played;
    record.SetResult(c.result);
    const std::string text = WritePgn(record, tags);
    EXPECT_NE(text.find(std::string("[Result \"") + c.token + "\"]\n"), std::string::npos);
    // Pins the token to a line of its own directly after the last move's comment.
    EXPECT_TRUE(text.ends_with(std::string("{002:炮８平５}\n") + c.token + "\n")) << text;
    EXPECT_NE(text.find("[Format \"ICCS\"]\n[Time \"21:45:02\"]\n[Termination \"黒方投了です\"]\n\n"),
              std::string::npos)
        << text;
    const PgnReadResult read = ReadPgn(text);
    ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);
    EXPECT_EQ(read.record->Result(), c.result);
    EXPECT_EQ(read.tags.at("Termination"), "黒方投了です");
    EXPECT_EQ(read.tags.at("Time"), "21:45:02");
    EXPECT_EQ(read.tags.at("Result"), c.token);
    EXPECT_EQ(WritePgn(*read.record, tags), text);
  }
  // A file of the older form, each comment padded as its row is, reads as the same game.
  std::string padded = WritePgn(played, tags);
  // Adds four spaces after each move's line. The length is counted in bytes, as is the position
  // found, so the insertion lands after the last character and not inside a multi-byte one.
  for (const char* line : {"001:炮八平五", "002:炮８平５"}) {
    const std::size_t at = padded.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    padded.insert(at + std::string(line).size(), "    ");
  }
  // Confirms that the padding really went in before the brace; without it the checks below could
  // pass on unpadded text.
  ASSERT_NE(padded.find("{001:炮八平五    }"), std::string::npos) << padded;
  const PgnReadResult old = ReadPgn(padded);
  ASSERT_TRUE(old.record.has_value()) << testing::Described(*old.error);
  // The lines must come back without the padding, and so the text written from them is the
  // unpadded one again.
  EXPECT_EQ(old.record->Lines(), played.Lines());
  EXPECT_EQ(WritePgn(*old.record, tags), WritePgn(played, tags));
}

// Verdicts go out as [%eval] comments after the moves whose points they judge, and the one
// before the first move ahead of it, in every move style, and come back to the same points; the
// record's own lines are written as before.
TEST(Pgn, VerdictsGoOutAndComeBack) {
  for (const bool blackFirst : {false, true}) {
    Table table({GameMode::kTwoPlayers, Handicap::kNone, false}, blackFirst ? 31 : 30);
    table.Play(12);
    GameRecord played = table.record();
    // The fixed indices below need a game that did not end early. When black opens, the replay
    // drops red's first move and eleven moves remain.
    ASSERT_EQ(played.Size(), 12);
    if (blackFirst) {
      // The same kind of game from a set-up where black opens: its moves after red's first.
      RecordStart start = played.Start();
      // The board after red's first move becomes the new start, and the loop replays the moves
      // from index 1 onwards on it.
      start.board = played.PositionAt(1).board;
      start.blackFirst = true;
      std::vector<Move> moves;
      for (int i = 1; i < played.Size(); ++i) moves.push_back(played.Moves()[i].move);
      std::optional<ReplayError> error;
      played = GameRecord::Replay(start, moves, {}, &error);
      ASSERT_FALSE(error.has_value());
    }
    // Written before any verdict is set, as the baseline for the stripped text further down.
    const std::string plain = WritePgn(played, {});
    // One slot for each point, so one more than the moves; slots left empty must come back empty.
    std::vector<std::optional<PositionEval>> evals(played.Size() + 1);
    evals[0] = PositionEval{20, 0};
    evals[1] = PositionEval{-135, 0};
    // A verdict of exactly zero is still a verdict. The comparison after reading fails if it is
    // dropped or confused with an empty slot.
    evals[2] = PositionEval{0, 0};
    // The first field is in hundredths, so -135 is written -1.35; the second, when not zero, is
    // written after a # instead, so -2 gives #-2.
    evals[5] = PositionEval{0, 3};
    evals.back() = PositionEval{0, -2};
    played.SetEvals(evals);
    for (const PgnMoveStyle style :
         {PgnMoveStyle::kIccs, PgnMoveStyle::kChinese, PgnMoveStyle::kWxf}) {
      SCOPED_TRACE(static_cast<int>(style));
      const std::string text = WritePgn(played, {}, style);
      // The exact text is checked for this style only, because the baseline was written with ICCS
      // moves.
      if (style == PgnMoveStyle::kIccs) {
        EXPECT_NE(text.find("\n\n{[%eval +0.20]}\n1"), std::string::npos) << text;
        EXPECT_NE(text.find("} {[%eval -1.35]}"), std::string::npos) << text;
        EXPECT_NE(text.find(" {[%eval #-2]}\n*"), std::string::npos) << text;
        // Without the verdicts, what was always written.
        const std::regex verdict(R"( \{\[%eval [^}]*\]\}|\{\[%eval [^}]*\]\}\n)");
        // The pattern takes a verdict after a move together with the space before it, and the
        // opening verdict together with its line break. Removing the braces alone would leave
        // stray spacing and never match the baseline.
        const std::string stripped = std::regex_replace(text, verdict, "");
        EXPECT_EQ(stripped, plain);
      }
      const PgnReadResult read = ReadPgn(text);
      ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error) << text;
      EXPECT_EQ(read.record->Evals(), evals) << text;
      EXPECT_EQ(WritePgn(*read.record, {}, style), text);
    }
  }
  // A game taken back writes the verdicts up to the point it shows.
  Table table({GameMode::kTwoPlayers, Handicap::kNone, false}, 32);
  table.Play(6);
  GameRecord& record = table.record();
  // Seven verdicts for six moves, counting the point before the first.
  record.SetEvals(std::vector<std::optional<PositionEval>>(7, PositionEval{50, 0}));
  ASSERT_TRUE(record.Undo());
  const PgnReadResult read = ReadPgn(WritePgn(record, {}));
  ASSERT_TRUE(read.record.has_value());
  EXPECT_EQ(read.record->Evals(), std::vector<std::optional<PositionEval>>(6, PositionEval{50, 0}));
}

// Other programs write the verdict with other figures, beside other commands and words, or in
// the one comment a move has; a file without any gives a record without any.
TEST(Pgn, ReadsVerdictsInTheFormsOtherProgramsWrite) {
  const std::string text =
      "[Variant \"xiangqi\"]\n\n"
      "{ [%eval 0.17] opening }\n"
      "1. h2e2 {[%clk 0:05:00] [%eval -1.2]} h9g7 {good [%eval 0.4,18] reply}\n"
      "2. h0g2 {[%eval #3]} ({[%eval 9.99]} 2. b2e2) i9h9 $1 {[%eval #-2]}\n"
      "3. i0h0 {[%evaluation 1.0]} {[%eval]} b9c7 {[%eval x]} {[%eval 0.50]} {[%eval -0.25]}\n"
      "*\n{[%eval 5.00]}\n";
  const PgnReadResult read = ReadPgn(text);
  ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);
  ASSERT_EQ(read.record->Size(), 6);
  using E = std::optional<PositionEval>;
  // Traced in order: 0.17 gives 17, -1.2 gives -120, and 0.4,18 gives 40 with the part after the
  // comma ignored. The 9.99 belongs to a variation and stays out of the main line. The fifth move
  // has only an unrelated command and an empty one, so no verdict. The sixth skips x and keeps the
  // last of two valid figures, -0.25. The 5.00 after the result is not taken.
  const std::vector<E> expected = {PositionEval{17, 0}, PositionEval{-120, 0}, PositionEval{40, 0},
                                   PositionEval{0, 3},  PositionEval{0, -2},   std::nullopt,
                                   PositionEval{-25, 0}};
  EXPECT_EQ(read.record->Evals(), expected);

  const PgnReadResult old = ReadPgn(
      "[Variant \"xiangqi\"]\n\n1. H2-E2 {001:炮八平五} H9-G7 {002:馬２進３} {a note}\n*\n");
  ASSERT_TRUE(old.record.has_value()) << testing::Described(*old.error);
  // Two moves without verdicts still give three slots, all empty.
  EXPECT_EQ(old.record->Evals(), std::vector<E>(3));
  EXPECT_EQ(WritePgn(*old.record, {}).find("%eval"), std::string::npos);
}

TEST(Pgn, ReadsWhatOtherToolsWrite) {
  // Lower-case moves, numbers against moves, a line comment, a NAG, a variation, no FEN.
  const std::string text =
      "\xEF\xBB\xBF[Game \"Chinese Chess\"]\r\n[Red \"a\"]\r\n[Black \"b\"]\r\n\r\n"
      "1.h2e2 h9g7 $1 ; the usual\r\n2. h0g2 (2. b2e2? {no}) i9h9 *\r\n";
  // The text also starts with a byte order mark, uses CRLF line ends and has no Variant tag; the
  // Game tag is enough for it to be accepted as xiangqi.
  const PgnReadResult read = ReadPgn(text);
  ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);
  // Counts the main line only; the move inside the brackets is not among the four.
  EXPECT_EQ(read.record->Size(), 4);
  EXPECT_EQ(read.record->Start().mode, GameMode::kTwoPlayers);
  // The file holds no move text of this kind, so the line is worked out from the move i9h9 itself.
  EXPECT_EQ(read.record->Lines().back(), "004:車９平８");
  EXPECT_EQ(read.record->PositionAt(4).turnSide, 0);
}

// Supplies the Variant tag so that a case fails for its own fault and not for being another game.
// Without a FEN the game begins from the usual start position.
std::string Game(const std::string& movetext, const std::string& fen = "") {
  std::string text = "[Variant \"xiangqi\"]\n[Result \"*\"]\n";
  if (!fen.empty()) text += "[FEN \"" + fen + "\"]\n";
  return text + "\n" + movetext + "\n";
}

// Half-moves are counted from 1 over both sides, so red's second move is 3; 0 marks a fault not
// tied to a move. The token is the offending text, empty where there is none to show. Some inputs
// need care: the binary one gives its length because it contains zero bytes, the broken FEN has
// nine ranks instead of ten, and in the last case the chariot leaves the file between the
// generals, which ends the game before black's reply.
TEST(Pgn, BadFilesSayWhatIsWrongAndGiveNoGame) {
  // The base for the oversized, cut-off and continued-after-result cases.
  const std::string good = Game("1. H2-E2 {001:炮八平五    } H7-E7 {002:炮８平５    } *");
  struct Case {
    const char* what;
    std::string text;
    PgnErrorKind kind;
    int halfMove;
    std::string token;
  } const cases[] = {
      {"not PGN", "Hello, this is a letter.\n", PgnErrorKind::kNotPgn, 0, ""},
      {"empty", "", PgnErrorKind::kNotPgn, 0, ""},
      {"binary", std::string("PK\x03\x04\0\0\x14", 7), PgnErrorKind::kNotPgn, 0, ""},
      {"picture", "\x89PNG\r\n\x1A\n", PgnErrorKind::kNotUtf8, 0, ""},
      {"Shift-JIS", Game("1. H2-E2 {\x96\x43} *"), PgnErrorKind::kNotUtf8, 0, ""},
      {"overlong", Game("{\xC0\xAF} *"), PgnErrorKind::kNotUtf8, 0, ""},
      {"too large", good + std::string(kMaxPgnBytes, ' '), PgnErrorKind::kTooLarge, 0, ""},
      {"chess", "[Variant \"chess\"]\n\n1. e4 *\n", PgnErrorKind::kNotXiangqi, 0, ""},
      {"no variant", "[Event \"x\"]\n\n*\n", PgnErrorKind::kNotXiangqi, 0, ""},
      {"bad tag", "[Variant xiangqi]\n\n*\n", PgnErrorKind::kBadTag, 0, "[Variant xiangqi]"},
      {"bad mode", "[Variant \"xiangqi\"]\n[Mode \"x\"]\n*\n", PgnErrorKind::kBadTag, 0,
       "[Mode \"x\"]"},
      {"twice", "[Variant \"xiangqi\"]\n[Variant \"xiangqi\"]\n*\n", PgnErrorKind::kBadTag, 0,
       "[Variant \"xiangqi\"]"},
      {"broken FEN", Game("*", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/RNBAKABNR w"),
       PgnErrorKind::kBadFen, 0, "rnbakabnr/9/1c5c1/p1p1p1…"},
      {"cut in a comment", good.substr(0, good.find("002")), PgnErrorKind::kTruncated, 0, ""},
      {"cut in a tag", "[Variant \"xiang", PgnErrorKind::kTruncated, 0, ""},
      {"cut in a variation", Game("1. H2-E2 (1. C3-C4"), PgnErrorKind::kTruncated, 0, ""},
      {"illegal", Game("1. H2-E2 H7-E7 2. E2-E9 *"), PgnErrorKind::kIllegalMove, 3, "E2-E9"},
      {"black first", Game("1. h7e7 *"), PgnErrorKind::kIllegalMove, 1, "h7e7"},
      {"unparsable", Game("1. H2-E2 H7-X7 *"), PgnErrorKind::kBadToken, 2, "H7-X7"},
      {"a number alone", Game("1. H2-E2 2 *"), PgnErrorKind::kBadToken, 2, "2"},
      {"a stray bracket", Game("1. H2-E2 ] *"), PgnErrorKind::kBadToken, 2, "]"},
      {"after the result", good + "1. H2-E2\n", PgnErrorKind::kBadToken, 3, "1."},
      {"after the end", Game("1. E1-A1 E9-E8 *", "4k4/9/9/9/9/9/9/9/4R4/4K4 w"),
       PgnErrorKind::kMoveAfterEnd, 2, "E9-E8"},
  };
  for (const Case& c : cases) {
    const PgnReadResult read = ReadPgn(c.text);
    EXPECT_FALSE(read.record.has_value()) << c.what;
    ASSERT_TRUE(read.error.has_value()) << c.what;
    EXPECT_EQ(read.error->kind, c.kind) << c.what << ": " << testing::Described(*read.error);
    EXPECT_EQ(read.error->halfMove, c.halfMove) << c.what;
    EXPECT_EQ(read.error->token, c.token) << c.what;
  }
  // The unaltered base must open, which shows that the cases built on it fail because of what was
  // changed.
  EXPECT_TRUE(ReadPgn(good).record.has_value());
}

TEST(Pgn, ManyMovesAreRefusedBeforeTheyAreReplayed) {
  std::string movetext;
  // Each pass adds four half-moves that bring both chariots home again, so every move is legal
  // however long the text gets. Running up to and including a quarter of the limit gives one pass
  // more than fits, which exceeds the limit even if it is not a multiple of four.
  for (int i = 0; i <= kMaxPgnHalfMoves / 4; ++i) movetext += "a0a1 a9a8 a1a0 a8a9 ";
  const PgnReadResult read = ReadPgn(Game(movetext + "*"));
  ASSERT_TRUE(read.error.has_value());
  EXPECT_EQ(read.error->kind, PgnErrorKind::kTooLong);
  // Just under the limit the same shuffle is a game.
  movetext.resize(movetext.size() - 4 * 20);
  // Four characters and a space per move make a pass 20 characters long, so the cut removes four
  // whole passes, 16 half-moves, and leaves no broken token.
  EXPECT_TRUE(ReadPgn(Game(movetext + "*")).record.has_value());
}

// Each of these characters takes three bytes in UTF-8, so the eight kept are 24 bytes, the same
// length as the shortened FEN in the faults above. The ellipsis marks that something was cut.
TEST(Pgn, LongTokensAreCutOnACharacterBoundary) {
  const PgnReadResult read = ReadPgn(Game("1. 炮炮炮炮炮炮炮炮炮炮炮炮 *"));
  ASSERT_TRUE(read.error.has_value());
  EXPECT_EQ(read.error->token, "炮炮炮炮炮炮炮炮…");
}

}  // namespace
}  // namespace sorveta
