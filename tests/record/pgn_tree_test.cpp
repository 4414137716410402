// PGN over the whole tree: variations, comments, glyphs, verdicts and tags read where they stand,
// written so that they read back the same, and our own output written again byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/pgn.h"
#include "tests/record/read_error.h"
#include "tests/support/moves.h"

namespace sorveta {
namespace {

// A move as the cases write it: "h2e2".
std::string Iccs(const Move& move) {
  std::string text;
  for (char c : IccsText(move))
    if (c != '-') text += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The tree as text: each node's move and notes, its children in brackets, the main line first.
void Dump(const GameTree& tree, int id, std::string& out) {
  const TreeNode& node = tree.Node(id);
  if (id != GameTree::kRoot) out += Iccs(node.rec.move);
  if (!node.notes.before.empty()) out += "<" + node.notes.before + ">";
  if (!node.notes.after.empty()) out += "{" + node.notes.after + "}";
  for (std::uint8_t nag : node.notes.nags) out += "$" + std::to_string(nag);
  if (node.notes.eval) out += "=" + EvalText(*node.notes.eval);
  for (int child : node.children) {
    out += " (";
    Dump(tree, child, out);
    out += ")";
  }
}
std::string Dump(const GameRecord& record) {
  std::string out;
  Dump(record.Tree(), GameTree::kRoot, out);
  return out;
}

std::string Game(const std::string& movetext, const std::string& fen = "") {
  std::string text = "[Variant \"xiangqi\"]\n";
  if (!fen.empty()) text += "[FEN \"" + fen + "\"]\n";
  return text + "\n" + movetext + "\n";
}

PgnReadResult Read(const std::string& text) {
  PgnReadResult read = ReadPgn(text);
  EXPECT_TRUE(read.record.has_value()) << testing::Described(*read.error) << "\n" << text;
  return read;
}

constexpr PgnMoveStyle kStyles[] = {PgnMoveStyle::kIccs, PgnMoveStyle::kChinese,
                                    PgnMoveStyle::kWxf};

// Other programs' trees read, are written in every style, and read back to the same tree, which
// is then written again to the same text.
TEST(PgnTree, ForeignTreesReadWriteAndReadAgain) {
  const struct {
    const char* what;
    std::string text;
    const char* tree;  // the tree read, as Dump writes it
  } cases[] = {
      {"nested variations",
       Game("1. h2e2 h9g7 (1... h7e7 2. h0g2 (2. b0c2 b9c7) h9g7) (1... b9c7) 2. h0g2 *"),
       " (h2e2 (h9g7 (h0g2)) (h7e7 (h0g2 (h9g7)) (b0c2 (b9c7))) (b9c7))"},
      {"comments at the start, at a variation's start and after moves",
       Game("{opening} 1. h2e2 ({or} 1. b2e2 {also good}) h9g7 {a} {b} 2. {plan} h0g2 *"),
       "{opening} (h2e2 (h9g7{a b} (h0g2<plan>))) (b2e2<or>{also good})"},
      {"glyphs against the move and apart",
       Game("1. h2e2! h9g7 $2 2. h0g2 !? (2. b0c2?? $18) i9h9+?! $201 $0 *"),
       " (h2e2$1 (h9g7$2 (h0g2$5 (i9h9$6$201)) (b0c2$4$18)))"},
      {"line comments beside brace comments",
       Game("1. h2e2 ; the usual\n h9g7 {brace}\n; and more\n2. h0g2 *"),
       " (h2e2{the usual} (h9g7{brace and more} (h0g2)))"},
      {"verdicts out of comments, other commands kept",
       Game("{[%eval 0.20]} 1. h2e2 {[%csl Ge2] [%eval -1.2]} h9g7 ({[%eval 0.5]} 1... "
            "h7e7 {good [%eval 0.3,18] reply}) *"),
       "=+0.20 (h2e2{[%csl Ge2]}=-1.20 (h9g7) (h7e7{good reply}=+0.30))"},
      {"black first, its first move varied, a variation on the last move",
       Game("1... e9d9 (1... e9f9 2. e1f1) 2. e1d1 (2. e1e2) *", "4k4/9/9/9/9/9/9/9/4R4/4K4 b"),
       " (e9d9 (e1d1) (e1e2)) (e9f9 (e1f1))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PgnReadResult first = Read(c.text);
    if (!first.record) continue;
    EXPECT_TRUE(first.dropped.empty());
    EXPECT_EQ(Dump(*first.record), c.tree);
    for (PgnMoveStyle style : kStyles) {
      SCOPED_TRACE(static_cast<int>(style));
      const std::string written = WritePgn(*first.record, {}, style);
      const PgnReadResult second = Read(written);
      if (!second.record) continue;
      EXPECT_EQ(Dump(*second.record), c.tree) << written;
      EXPECT_EQ(WritePgn(*second.record, {}, style), written);
    }
  }
}

// A tree made here, with everything a node can carry in every place, is written in each style,
// read back to the same tree and written again to the same text.
TEST(PgnTree, OurOwnTreesComeBackByteForByte) {
  for (const bool blackFirst : {false, true}) {
    SCOPED_TRACE(blackFirst);
    RecordStart start;
    start.mode = GameMode::kTwoPlayers;
    PlaceStartPosition(start.board, Handicap::kNone);
    // h2e2 h7e7 h0g2 h9g7 (files a..i are 1..9, ranks 9..0 are 1..10)
    std::vector<Move> moves = {{8, 8, 5, 8}, {8, 3, 5, 3}, {8, 10, 7, 8}, {8, 1, 7, 3}};
    if (blackFirst) {
      start.board = After(start.board, moves.front());
      start.blackFirst = true;
      moves.erase(moves.begin());
    }
    GameRecord record = GameRecord::Replay(start, moves, {}, nullptr);
    ASSERT_EQ(record.Size(), static_cast<int>(moves.size()));
    const int second = record.NodeAt(2);
    // Alternatives to the second move, one of them with a variation of its own: b9c7 b0c2
    // (b2b1), a9a8; from the other side when black opens.
    const bool red = blackFirst;
    auto side = [red](Move m) {
      return red ? Move{m.fromFile, 11 - m.fromRank, m.toFile, 11 - m.toRank} : m;
    };
    const int alt = record.AddLine(record.NodeAt(1), {side({2, 1, 3, 3}), side({2, 10, 3, 8})});
    ASSERT_GT(alt, 0);
    const int altReply = record.Tree().Node(alt).children.front();
    ASSERT_GT(record.AddLine(alt, {side({2, 8, 2, 9})}), 0);
    ASSERT_GT(record.AddLine(record.NodeAt(1), {side({1, 1, 1, 2})}), 0);
    record.SetNotes(GameTree::kRoot, {"", "the start", {}, PositionEval{15, 0}});
    record.SetNotes(record.NodeAt(1), {"", "first {braced}", {1, 146}, std::nullopt});
    record.SetNotes(second, {"before the main move", "after it", {2}, PositionEval{0, -3}});
    record.SetNotes(alt, {"a plan", "", {5}, PositionEval{-40, 0}});
    record.SetNotes(altReply, {"before a reply", "", {}, std::nullopt});
    record.SetNotes(record.NodeAt(record.Size()), {"", "the end", {}, std::nullopt});
    for (PgnMoveStyle style : kStyles) {
      SCOPED_TRACE(static_cast<int>(style));
      const std::string written = WritePgn(record, {}, style);
      const PgnReadResult read = Read(written);
      if (!read.record) continue;
      std::string expected = Dump(record);
      // A brace cannot stand inside a comment.
      expected.replace(expected.find("{braced}"), 8, "{braced");
      EXPECT_EQ(Dump(*read.record), expected) << written;
      EXPECT_EQ(WritePgn(*read.record, {}, style), written);
    }
  }
}

// The point the record stands at is not part of the game: the moves taken back are written too,
// so that nothing a player did is lost on saving.
TEST(PgnTree, ATakenBackLineIsWrittenWhole) {
  RecordStart start;
  start.mode = GameMode::kTwoPlayers;
  PlaceStartPosition(start.board, Handicap::kNone);
  GameRecord record =
      GameRecord::Replay(start, {{8, 8, 5, 8}, {8, 3, 5, 3}, {8, 10, 7, 8}}, {}, nullptr);
  ASSERT_GT(record.AddLine(record.NodeAt(1), {{2, 3, 5, 3}}), 0);
  ASSERT_TRUE(record.Undo());
  const PgnReadResult read = Read(WritePgn(record, {}));
  if (!read.record) return;
  EXPECT_EQ(Dump(*read.record), " (h2e2 (h7e7 (h0g2)) (b7e7))");
}

// A variation with a fault is left out and named by its first move; the rest of the game, its
// other variations included, opens.
TEST(PgnTree, AFaultyVariationIsLeftOutAndNamed) {
  const struct {
    const char* what;
    std::string text;
    const char* tree;
    std::vector<PgnError> dropped;  // kind, half-move, token, -, line number, black, first move
  } cases[] = {
      {"an illegal move",
       Game("1. h2e2 h9g7 (1... h7e7 2. e2e9 h9g7) 2. h0g2 (2. b0c2) *"),
       " (h2e2 (h9g7 (h0g2) (b0c2)))",
       {{PgnErrorKind::kIllegalMove, 3, "e2e9", {}, 1, true, "h7e7"}}},
      {"a token that is not a move, nested in a good variation",
       Game("1. h2e2 (1. b2e2 h9g7 (1... h7e7 2. xyz (2. a0a1)) 2. h0g2) h9g7 *"),
       " (h2e2 (h9g7)) (b2e2 (h9g7 (h0g2)))",
       {{PgnErrorKind::kBadToken, 3, "xyz", {}, 1, true, "h7e7"}}},
      {"a fault after a good variation inside it takes both",
       Game("1. h2e2 (1. b2e2 h9g7 (1... h7e7) 2. e2e9) h9g7 *"),
       " (h2e2 (h9g7))",
       {{PgnErrorKind::kIllegalMove, 3, "e2e9", {}, 1, false, "b2e2"}}},
      {"a move after the end, and a fault at the first move",
       Game("1. e1e2 (1. e1a1 e9e8) (1. e1f2?) *", "4k4/9/9/9/9/9/9/9/4R4/4K4 w"),
       " (e1e2)",
       {{PgnErrorKind::kMoveAfterEnd, 2, "e9e8", {}, 1, false, "e1a1"},
        {PgnErrorKind::kIllegalMove, 1, "e1f2", {}, 1, false, "e1f2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PgnReadResult read = Read(c.text);
    if (!read.record) continue;
    EXPECT_EQ(Dump(*read.record), c.tree);
    ASSERT_EQ(read.dropped.size(), c.dropped.size());
    for (std::size_t i = 0; i < c.dropped.size(); ++i) {
      const PgnError& got = read.dropped[i];
      const PgnError& want = c.dropped[i];
      EXPECT_EQ(got.kind, want.kind) << i;
      EXPECT_EQ(got.halfMove, want.halfMove) << i;
      EXPECT_EQ(got.token, want.token) << i;
      EXPECT_EQ(got.lineNumber, want.lineNumber) << i;
      EXPECT_EQ(got.lineBlack, want.lineBlack) << i;
      EXPECT_EQ(got.lineToken, want.lineToken) << i;
    }
  }
  // On the main line a fault still refuses the game, whatever its variations hold.
  const PgnReadResult bad = ReadPgn(Game("1. h2e2 (1. b2e2) h9g7 2. e2e9 *"));
  ASSERT_TRUE(bad.error.has_value());
  EXPECT_EQ(bad.error->kind, PgnErrorKind::kIllegalMove);
  EXPECT_EQ(bad.error->halfMove, 3);
  // A variation left open cuts the game short.
  const PgnReadResult open = ReadPgn(Game("1. h2e2 (1. b2e2 (1. c3c4) h9g7 *"));
  ASSERT_TRUE(open.error.has_value());
  EXPECT_EQ(open.error->kind, PgnErrorKind::kTruncated);
}

Move Of(const testing::Move& m) { return {m.fromFile, m.fromRank, m.toFile, m.toRank}; }

// Variations inside variations, each standing for the last move of the one around it: two
// moves each, the first another than the move it replaces.
std::string Nested(int levels) {
  Grid before{};  // the position before the last move of the innermost line
  PlaceStartPosition(before, Handicap::kNone);
  bool red = true;
  Move last = Of(testing::LegalMoves(before, red).front());
  std::string text = IccsText(last);
  for (int level = 0; level < levels; ++level) {
    Move other = last;
    for (const testing::Move& m : testing::LegalMoves(before, red))
      if (Of(m) != last) other = Of(m);
    testing::Play(before, {other.fromFile, other.fromRank, other.toFile, other.toRank});
    red = !red;
    last = Of(testing::LegalMoves(before, red).front());
    text += " (" + IccsText(other) + " " + IccsText(last);
  }
  return Game(text + std::string(levels, ')') + " *");
}

TEST(PgnTree, DeepVariationsReadToTheLimitAndNoFurther) {
  const PgnReadResult deep = ReadPgn(Nested(kMaxPgnVariationDepth));
  ASSERT_TRUE(deep.record.has_value()) << testing::Described(*deep.error);
  EXPECT_TRUE(deep.dropped.empty());
  EXPECT_EQ(deep.record->Tree().VariationMoves(), 2 * kMaxPgnVariationDepth);
  // Written and read again, the same depth.
  const PgnReadResult again = ReadPgn(WritePgn(*deep.record, {}));
  ASSERT_TRUE(again.record.has_value()) << testing::Described(*again.error);
  EXPECT_EQ(Dump(*again.record), Dump(*deep.record));

  const PgnReadResult deeper = ReadPgn(Nested(kMaxPgnVariationDepth + 1));
  ASSERT_TRUE(deeper.error.has_value());
  EXPECT_EQ(deeper.error->kind, PgnErrorKind::kTooDeep);
}

// A file's tags stay as they were, in their order, XBoard's White read as Red; what the record
// says of the game is set in them and what is missing added after them.
TEST(PgnTree, AFilesTagsAreKeptInOrder) {
  const std::string text =
      "[Event \"Club\"]\n[White \"Lin\"]\n[Black \"Wu\"]\n[Opening \"中炮\"]\n"
      "[Result \"1-0\"]\n[Variant \"xiangqi\"]\n[Format \"WXF\"]\n\n1. h2e2 h9g7 1-0\n";
  const PgnReadResult read = Read(text);
  if (!read.record) return;
  const GameTags kept = {{"Event", "Club"},   {"Red", "Lin"},    {"Black", "Wu"},
                         {"Opening", "中炮"}, {"Result", "1-0"}, {"Variant", "xiangqi"},
                         {"Format", "WXF"}};
  EXPECT_EQ(read.record->Tags(), kept);
  EXPECT_EQ(read.tags.at("Red"), "Lin");
  EXPECT_FALSE(read.tags.contains("White"));

  PgnTags mine;
  mine.red = "ignored";
  mine.more = {{"Time", "10:00:00"}, {"Event", "ignored"}};
  const std::string written = WritePgn(*read.record, mine);
  EXPECT_TRUE(written.starts_with(
      "[Game \"Chinese Chess\"]\n[Event \"Club\"]\n[Red \"Lin\"]\n[Black \"Wu\"]\n"
      "[Opening \"中炮\"]\n[Result \"1-0\"]\n[Variant \"xiangqi\"]\n[Format \"ICCS\"]\n"
      "[Mode \"two players\"]\n[SetUp \"1\"]\n"
      "[FEN \"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1\"]\n"
      "[Time \"10:00:00\"]\n\n"))
      << written;
  const PgnReadResult again = Read(written);
  if (!again.record) return;
  EXPECT_EQ(WritePgn(*again.record, mine), written);

  // With both names, White stays what it is.
  const PgnReadResult both =
      Read("[Variant \"xiangqi\"]\n[Red \"a\"]\n[White \"b\"]\n\n1. h2e2 *\n");
  if (both.record) {
    EXPECT_EQ(both.record->Tags()[2], (std::pair<std::string, std::string>{"White", "b"}));
  }
}

}  // namespace
}  // namespace sorveta
