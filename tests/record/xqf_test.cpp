#include "record/iccs.h"
#include "record/xqf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "record/fen.h"
#include "record/playok.h"
#include "rules/position_setup.h"
#include "tests/record/encoded_text.h"
#include "tests/record/read_error.h"
#include "tests/record/table.h"
#include "tests/record/xqf_writer.h"
#include "tests/support/moves.h"
#include "tests/support/setup_positions.h"

namespace sorveta {
namespace {

using testing::XqfGame;
using testing::XqfNode;

std::vector<Move> MovesOf(const GameRecord& record) {
  std::vector<Move> moves;
  for (const RecordedMove& m : record.Moves()) moves.push_back(m.move);
  return moves;
}


// Walks two trees side by side: at every node the same move, comment and children, in order.
void ExpectSameTree(const GameTree& read, const GameTree& expected) {
  std::vector<std::pair<int, int>> stack{{GameTree::kRoot, GameTree::kRoot}};
  while (!stack.empty()) {
    const auto [r, e] = stack.back();
    stack.pop_back();
    const TreeNode& got = read.Node(r);
    const TreeNode& want = expected.Node(e);
    if (e != GameTree::kRoot) {
      ASSERT_EQ(got.rec.move, want.rec.move) << "node " << e;
    }
    ASSERT_EQ(got.notes.after, want.notes.after) << "node " << e;
    ASSERT_EQ(got.children.size(), want.children.size()) << "node " << e;
    for (std::size_t i = 0; i < want.children.size(); ++i)
      stack.emplace_back(got.children[i], want.children[i]);
  }
}

Grid StartBoard() {
  Grid board{};
  PlaceStartPosition(board, Handicap::kNone);
  return board;
}

struct Fixture {
  XqfGame game;
  std::vector<Move> mainLine;
};

// A played game, handicap and computer's opening included, as a file of the given version.
Fixture PlayedGame(int version, const testing::TableSetup& setup, unsigned seed) {
  testing::Table table(setup, seed);
  table.Play(40);
  std::mt19937 rng(seed);
  Fixture f;
  f.mainLine = MovesOf(table.record());
  f.game.version = version;
  f.game.board = table.record().Start().board;
  f.game.whoPlays = table.record().Start().blackFirst ? 1 : 0;
  f.game.moves = testing::TreeWithVariations(table.record(), rng);
  f.game.rootComment = testing::Encode("中炮对屏风马", "GB18030");
  return f;
}

// A composed ending with black to move, not a start position of the game.
Fixture Ending(int version, unsigned seed) {
  std::mt19937 rng(seed);
  Fixture f;
  f.game.version = version;
  f.game.board = testing::SetupBoard("k@4,1 a@5,2 p@4,6 c@9,9 K@5,10 A@4,10 R@1,5 H@7,3 P@5,4");
  f.game.whoPlays = 1;
  f.mainLine = testing::RandomLine(f.game.board, false, 12, rng);
  const RecordStart start{f.game.board, GameMode::kTwoPlayers, true};
  const GameRecord expected = GameRecord::Replay(start, f.mainLine, {}, nullptr);
  f.game.moves = testing::TreeWithVariations(expected, rng);
  return f;
}

void ExpectSameGame(const PgnReadResult& read, const Fixture& f, const std::string& where) {
  ASSERT_TRUE(read.record.has_value()) << where << ": " << testing::Described(*read.error);
  const GameRecord& record = *read.record;
  const RecordStart start{f.game.board, GameMode::kTwoPlayers, f.game.whoPlays == 1};
  std::optional<ReplayError> error;
  const GameRecord expected = GameRecord::Replay(start, f.mainLine, {}, &error);
  ASSERT_FALSE(error.has_value()) << where;
  EXPECT_EQ(record.Start().board, start.board) << where;
  EXPECT_EQ(record.Start().blackFirst, start.blackFirst) << where;
  EXPECT_EQ(MovesOf(record), f.mainLine) << where;
  EXPECT_EQ(record.PositionAt(record.Size()).board, expected.PositionAt(expected.Size()).board)
      << where;
}

// Every version reads back its start position and main line, past the alternatives and
// comments: the plain ones, the scrambled one without the pieces rotated, and those with.
TEST(Xqf, EveryVersionReadsItsMainLine) {
  const testing::TableSetup setups[] = {{GameMode::kComputer, Handicap::kNone, false},
                                        {GameMode::kComputer, Handicap::kLeftChariot, true},
                                        {GameMode::kTwoPlayers, Handicap::kBothChariots, false}};
  unsigned seed = 700;
  for (int version : {10, 11, 12, 18}) {
    for (const auto& setup : setups) {
      const Fixture f = PlayedGame(version, setup, ++seed);
      ASSERT_GE(f.mainLine.size(), 6u);
      ExpectSameGame(ReadXqf(testing::WriteXqf(f.game)), f,
                     "version " + std::to_string(version) + " seed " + std::to_string(seed));
    }
    const Fixture ending = Ending(version, ++seed);
    ASSERT_GT(ending.mainLine.size(), 4u);
    ExpectSameGame(ReadXqf(testing::WriteXqf(ending.game)), ending,
                   "ending, version " + std::to_string(version));
  }
}

// A tree branching at many depths, with the game's comment and the moves' in GB18030 (a
// character of four bytes, a line break, a blank inside), reads back node for node in every
// version, the record on its main line at its end.
TEST(Xqf, TreesReadBackWithTheirCommentsInEveryVersion) {
  std::mt19937 rng(2024);
  GameTree tree = testing::RandomOpeningTree(StartBoard(), 120, 16, rng);
  std::vector<int> branchDepths;
  for (int id = 1; id < tree.Capacity(); ++id) {
    if (tree.Node(id).children.size() > 1) branchDepths.push_back(tree.Depth(id));
    if (id % 7 == 0) tree.Notes(id).after = "第" + std::to_string(id) + "着 好棋！\r\n𠀾";
  }
  std::sort(branchDepths.begin(), branchDepths.end());
  branchDepths.erase(std::unique(branchDepths.begin(), branchDepths.end()), branchDepths.end());
  ASSERT_GE(branchDepths.size(), 3u) << "the fixture branches at too few depths";
  tree.Notes(GameTree::kRoot).after = "中炮对屏风马";
  int mainLine = 0;
  for (int id = GameTree::kRoot; !tree.Node(id).children.empty(); id = tree.Node(id).children[0])
    ++mainLine;

  for (int version : {10, 11, 12, 18}) {
    XqfGame header;
    header.version = version;
    header.board = StartBoard();
    header.red = testing::Encode("许银川", "GB18030");
    const PgnReadResult read = ReadXqf(testing::WriteXqf(header, tree));
    ASSERT_TRUE(read.record.has_value()) << version << ": " << testing::Described(*read.error);
    ExpectSameTree(read.record->Tree(), tree);
    EXPECT_EQ(read.record->Size(), mainLine) << version;
    EXPECT_EQ(read.record->Cursor(), mainLine) << version;
    EXPECT_EQ(read.record->Tree().VariationMoves() + read.record->Tree().MainLineMoves(),
              tree.Capacity() - 1)
        << version;
    const GameTags tags = {{"Red", "许银川"}, {"Result", "*"}};
    EXPECT_EQ(read.record->Tags(), tags) << version;
  }
}

// A variation with a move the rules refuse, or one after the game has ended, is left out with
// what follows it; the main line and the other variations open.
TEST(Xqf, AFaultyVariationIsLeftOutAndTheRestOpens) {
  const Grid start = StartBoard();
  std::mt19937 rng(17);
  const std::vector<Move> mainLine = testing::RandomLine(start, true, 10, rng);
  ASSERT_EQ(mainLine.size(), 10u);
  Grid board = start;
  std::vector<Grid> boards{board};
  for (const Move& m : mainLine) boards.push_back(board = After(board, m));
  // A move of the side not to move is never allowed.
  auto wrongSide = [&](int k) { return testing::LegalMoves(boards[k], k % 2 == 1).front(); };
  std::vector<Move> others;  // red's moves after two half-moves, but the one played
  for (const Move& m : testing::LegalMoves(boards[2], true))
    if (m != mainLine[2]) others.push_back(m);
  ASSERT_GE(others.size(), 2u);

  GameTree tree;
  std::vector<int> line{GameTree::kRoot};
  for (const Move& m : mainLine) line.push_back(tree.AddMoves(line.back(), {m}));
  // After two half-moves: a variation whose third move is black's again, then a sound one.
  const Grid afterFirst = After(boards[2], others[0]);
  const Move reply = testing::LegalMoves(afterFirst, false).front();
  tree.AddMoves(line[2],
          {others[0], reply, testing::LegalMoves(After(afterFirst, reply), false).front()});
  tree.Notes(tree.AddMoves(line[2], {others[1]})).after = "留";
  // After six: a first move of the side not to move.
  tree.AddMoves(line[6], {wrongSide(6)});
  GameTree expected;
  for (const Move& m : mainLine) expected.AddMoves(expected.Capacity() - 1, {m});
  expected.Notes(expected.AddMoves(2, {others[1]})).after = "留";

  XqfGame header;
  header.board = start;
  const PgnReadResult read = ReadXqf(testing::WriteXqf(header, tree));
  ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);
  EXPECT_EQ(MovesOf(*read.record), mainLine);
  ExpectSameTree(read.record->Tree(), expected);
  // Each left out is told: where its line begins and the move that could not be made.
  std::vector<PgnError> dropped = read.dropped;
  ASSERT_EQ(dropped.size(), 2u);
  std::sort(dropped.begin(), dropped.end(),
            [](const PgnError& a, const PgnError& b) { return a.halfMove < b.halfMove; });
  EXPECT_EQ(dropped[0].kind, PgnErrorKind::kIllegalMove);
  EXPECT_EQ(dropped[0].lineNumber, 2);  // red's second move
  EXPECT_FALSE(dropped[0].lineBlack);
  EXPECT_EQ(dropped[0].lineToken, IccsText(others[0]));
  EXPECT_EQ(dropped[0].halfMove, 5);
  EXPECT_EQ(dropped[1].lineNumber, 4);
  EXPECT_EQ(dropped[1].halfMove, 7);

  // The general taken in a variation; a move after it ends that variation's reading.
  XqfGame ending;
  ending.version = 11;
  ending.board = testing::SetupBoard("k@5,1 p@1,7 R@1,5 K@4,10");
  GameTree taken;
  const int check = taken.AddMoves(GameTree::kRoot, {{1, 5, 5, 5}});
  taken.AddMoves(check, {{5, 1, 6, 1}});
  GameTree takenExpected = taken;
  taken.AddMoves(check, {{5, 1, 5, 2}, {5, 5, 5, 2}, {1, 7, 1, 8}});
  const PgnReadResult ended = ReadXqf(testing::WriteXqf(ending, taken));
  ASSERT_TRUE(ended.record.has_value()) << testing::Described(*ended.error);
  ExpectSameTree(ended.record->Tree(), takenExpected);
}

// A line as long as any game, with a variation that branches near its end and runs as long,
// and a tree holding every opening move with every reply to it.
TEST(Xqf, DeepLinesAndWideBranchesAreRead) {
  XqfGame bare;
  bare.board = testing::SetupBoard("k@5,1 K@4,10");
  // Each general steps to and fro: red's along file 4, black's along file 5.
  // Red's steps out first from its rank; black's go on as they went from the start.
  auto shuffle = [](int from, int n, int redRank) {
    std::vector<Move> moves;
    for (int k = from; k < n; ++k) {
      if (k % 2 == 0)
        moves.push_back(((k - from) / 2) % 2 == 0 ? Move{4, redRank, 4, redRank - 1}
                                                  : Move{4, redRank - 1, 4, redRank});
      else
        moves.push_back((k / 2) % 2 == 0 ? Move{5, 1, 5, 2} : Move{5, 2, 5, 1});
    }
    return moves;
  };
  GameTree deep;
  deep.AddMoves(GameTree::kRoot, shuffle(0, kMaxPgnHalfMoves, 10));
  // Where red's general stands on 4,9 to move, it steps on to 4,8 and shuffles from there.
  int branch = GameTree::kRoot;
  for (int k = 0; k < kMaxPgnHalfMoves - 98; ++k) branch = deep.Node(branch).children[0];
  ASSERT_EQ(deep.Node(deep.Node(branch).children[0]).rec.move, (Move{4, 9, 4, 10}));
  deep.AddMoves(branch, shuffle(kMaxPgnHalfMoves - 98, kMaxPgnHalfMoves, 9));
  const PgnReadResult deepRead = ReadXqf(testing::WriteXqf(bare, deep));
  ASSERT_TRUE(deepRead.record.has_value()) << testing::Described(*deepRead.error);
  EXPECT_EQ(deepRead.record->Size(), kMaxPgnHalfMoves);
  ExpectSameTree(deepRead.record->Tree(), deep);

  GameTree wide;
  const Grid start = StartBoard();
  const std::vector<Move> openings = testing::LegalMoves(start, true);
  for (const Move& m : openings) {
    const int node = wide.AddMoves(GameTree::kRoot, {m});
    for (const Move& reply : testing::LegalMoves(After(start, m), false))
      wide.AddMoves(node, {reply});
  }
  XqfGame header;
  header.board = start;
  const PgnReadResult wideRead = ReadXqf(testing::WriteXqf(header, wide));
  ASSERT_TRUE(wideRead.record.has_value()) << testing::Described(*wideRead.error);
  EXPECT_EQ(wideRead.record->Tree().Node(GameTree::kRoot).children.size(), openings.size());
  ExpectSameTree(wideRead.record->Tree(), wide);
}

// Other keys, the mask letting every bit through and none, give the same game.
TEST(Xqf, AnyKeysUnscramble) {
  Fixture f = PlayedGame(18, {GameMode::kTwoPlayers, Handicap::kNone, false}, 31);
  const std::array<std::uint8_t, 4> keys[] = {
      {0, 0, 0, 0}, {0x01, 0xFF, 0x00, 0x00}, {0x10, 0x20, 0x30, 0xA0}, {0xFF, 0xFF, 0xFF, 0x03}};
  for (const auto& k : keys) {
    for (std::uint8_t mask : {0x00, 0xFF}) {
      f.game.keys = k;
      f.game.keyMask = mask;
      ExpectSameGame(ReadXqf(testing::WriteXqf(f.game)), f, "key " + std::to_string(k[1]));
    }
  }
}

std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// The worked example that comes with the format's public description, byte for byte: a
// version 10 file of a 16-move game with its texts in GB18030.
std::string DescribedExample() {
  std::string file(0x400, '\0');
  auto put = [&file](std::size_t at, std::string_view hex) {
    const std::string bytes = FromHex(hex);
    file.replace(at, bytes.size(), bytes);
  };
  put(0x00, "58 51 0A");
  put(0x10, "50 46 3C 32 28 1E 14 0A 00 48 0C 53 3F 2B 17 03");
  put(0x20, "09 13 1D 27 31 3B 45 4F 59 11 4D 06 1A 2E 42 56");
  put(0x33, "02");
  put(0x50, "10 CF C9 C8 CB D6 B8 C2 B7 B6 D4 C6 F0 C2 ED BE D6");
  put(0xD0, "16 22 D6 D0 C1 A2 B1 AD 22 CF F3 C6 E5 B5 E7 CA D3 BF EC C6 E5 C8 FC");
  put(0x110, "0E 31 39 39 37 C4 EA 31 31 D4 C2 31 36 C8 D5");
  put(0x120, "04 B1 B1 BE A9");
  put(0x130, "06 C1 F8 B4 F3 BB AA");
  put(0x140, "06 C2 C0 20 20 C7 D5");
  put(0x1D0, "06 C1 F5 B5 EE D6 D0");
  put(0x1E0, "06 B9 FD BA D3 CF F3");
  file += FromHex(
      "18 20 F0 FF 00 00 00 00 2F 38 F0 00 00 00 00 00 67 63 F0 00 00 00 00 00 "
      "57 60 F0 00 00 00 00 00 29 3B F0 00 00 00 00 00 2C 4A F0 00 00 00 00 00 "
      "2B 27 F0 00 00 00 00 00 22 36 F0 00 00 00 00 00 21 33 F0 00 00 00 00 00 "
      "18 2A F0 00 00 00 00 00 2B 2F F0 00 00 00 00 00 24 22 F0 00 00 00 00 00 "
      "27 6B F0 00 00 00 00 00 60 6D F0 00 00 00 00 00 33 6D F0 00 00 00 00 00 "
      "5E 5E F0 00 00 00 00 00 71 6F 00 00 00 00 00 00 ");
  return file;
}

TEST(Xqf, ReadsTheDescribedExample) {
  const std::string file = DescribedExample();
  ASSERT_EQ(file.size(), 0x488u);
  ASSERT_TRUE(LooksLikeXqf(file));
  const PgnReadResult read = ReadXqf(file, testing::WindowTexts());
  ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);

  std::vector<std::string> iccs;
  for (const RecordedMove& m : read.record->Moves()) iccs.push_back(IccsText(m.move));
  const std::vector<std::string> expected = {"C3-C4", "H9-G7", "G3-G4", "B7-C7", "C0-E2", "B9-A7",
                                             "B0-C2", "A9-B9", "A0-B0", "B9-B5", "B2-A2", "B5-H5",
                                             "H2-H7", "C7-H7", "H0-G2", "I9-H9"};
  EXPECT_EQ(iccs, expected);
  Grid start{};
  PlaceStartPosition(start, Handicap::kNone);
  EXPECT_EQ(read.record->Start().board, start);
  EXPECT_FALSE(read.record->Start().blackFirst);
  // Black won, by resignation: the board does not decide it.
  EXPECT_EQ(read.record->Result(), GameResult::kBlackWins);

  // The record keeps them in the header's order; the result's map holds the same.
  const GameTags ordered = {{"Title", "仙人指路对起马局"},
                            {"Event", "\"中立杯\"象棋电视快棋赛"},
                            {"Date", "1997年11月16日"},
                            {"Site", "北京"},
                            {"Red", "柳大华"},
                            {"Black", "吕  钦"},
                            {"Annotator", "刘殿中"},
                            {"Result", "0-1"}};
  EXPECT_EQ(read.tags, TagsByName(ordered));
  EXPECT_EQ(read.record->Tags(), ordered);
}

TEST(Xqf, TextsBecomeUtf8TagsAndBadOnesAreLeftOut) {
  Fixture f = PlayedGame(18, {GameMode::kTwoPlayers, Handicap::kNone, false}, 5);
  f.game.title = testing::Encode("五七炮对屏风马", "GB18030");
  f.game.event = testing::Encode("第１届全国象棋个人赛", "GB18030");
  f.game.red = testing::Encode("许银川", "GB18030");
  f.game.black = "\xFF\xFE";  // no GB18030
  f.game.site = testing::Encode("广州", "GB18030");
  f.game.result = 3;
  std::string file = testing::WriteXqf(f.game);
  // A length beyond its field reads no further than the field.
  file[0x130] = static_cast<char>(200);
  const PgnReadResult read = ReadXqf(file);
  ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);
  const std::map<std::string, std::string> tags = {{"Title", "五七炮对屏风马"},
                                                   {"Event", "第１届全国象棋个人赛"},
                                                   {"Site", "广州"},
                                                   {"Red", "许银川"},
                                                   {"Result", "1/2-1/2"}};
  EXPECT_EQ(read.tags, tags);
  EXPECT_EQ(read.record->Result(), GameResult::kDraw);
}

// The first move's piece says who opens; the header says so for a position without moves.
TEST(Xqf, TheFirstMoveSaysWhoOpens) {
  Fixture ending = Ending(18, 3);
  ending.game.whoPlays = 0;  // wrong: black's piece moves first
  const PgnReadResult read = ReadXqf(testing::WriteXqf(ending.game));
  ASSERT_TRUE(read.record.has_value()) << testing::Described(*read.error);
  EXPECT_TRUE(read.record->Start().blackFirst);

  for (int whoPlays : {0, 1}) {
    ending.game.moves.clear();
    ending.game.whoPlays = whoPlays;
    const PgnReadResult bare = ReadXqf(testing::WriteXqf(ending.game));
    ASSERT_TRUE(bare.record.has_value()) << testing::Described(*bare.error);
    EXPECT_EQ(bare.record->Size(), 0);
    EXPECT_EQ(bare.record->Start().blackFirst, whoPlays == 1);
  }
}

// A move the rules refuse is named with its half-move, in the main line only: alternatives are
// not played.
TEST(Xqf, IllegalMovesOfTheMainLineAreNamed) {
  Fixture f = PlayedGame(12, {GameMode::kTwoPlayers, Handicap::kNone, false}, 9);
  XqfNode* third = &f.game.moves[0].replies[0].replies[0];
  const Move illegal{1, 10, 1, 1};  // red's chariot through its own soldier
  const Move played = third->move;
  third->move = illegal;
  PgnReadResult read = ReadXqf(testing::WriteXqf(f.game));
  ASSERT_TRUE(read.error.has_value());
  EXPECT_FALSE(read.record.has_value());
  EXPECT_EQ(read.error->kind, PgnErrorKind::kIllegalMove);
  EXPECT_EQ(read.error->halfMove, 3);
  EXPECT_EQ(read.error->token, IccsText(illegal));

  third->move = played;
  f.game.moves.push_back(XqfNode{illegal, {}, {}});
  ExpectSameGame(ReadXqf(testing::WriteXqf(f.game)), f, "an illegal alternative");
}

TEST(Xqf, AMoveAfterTheGeneralIsTakenIsRefused) {
  XqfGame game;
  game.version = 11;
  game.board = testing::SetupBoard("k@5,1 p@1,7 R@1,5 K@4,10");
  // The chariot comes to the general's file, the general steps along it and is taken; black's
  // soldier moves after that.
  game.moves = testing::Line({{1, 5, 5, 5}, {5, 1, 5, 2}, {5, 5, 5, 2}, {1, 7, 1, 8}});
  const PgnReadResult read = ReadXqf(testing::WriteXqf(game));
  ASSERT_TRUE(read.error.has_value());
  EXPECT_FALSE(read.record.has_value());
  EXPECT_EQ(read.error->kind, PgnErrorKind::kMoveAfterEnd);
  EXPECT_EQ(read.error->halfMove, 4);
}

std::string Damaged(std::string file, std::size_t at, std::string_view hex) {
  const std::string bytes = FromHex(hex);
  file.replace(at, bytes.size(), bytes);
  return file;
}

// Faults of the header and the tree: each gives the error for a broken file and no game.
TEST(Xqf, BrokenFilesGiveAnError) {
  const std::string example = DescribedExample();
  XqfGame keysOff = PlayedGame(18, {GameMode::kTwoPlayers, Handicap::kNone, false}, 2).game;
  ++keysOff.keys[3];
  XqfGame bare;
  bare.version = 10;
  bare.board = testing::SetupBoard("k@5,1 K@4,10");
  std::string sameSquare = testing::WriteXqf(bare);
  sameSquare[16 + 20] = sameSquare[16 + 4];  // black's general on red's
  bare.board = testing::SetupBoard("k@5,1 K@5,10");
  const std::string facing = testing::WriteXqf(bare);
  bare.board = testing::SetupBoard("k@5,1 K@4,10");
  // Lines longer than any game, on the main line and in a variation; their moves are never
  // looked at.
  GameTree longLine;
  longLine.AddMoves(GameTree::kRoot, std::vector<Move>(kMaxPgnHalfMoves + 1, Move{4, 10, 4, 9}));
  const std::string tooLong = testing::WriteXqf(bare, longLine);
  GameTree longVariation;
  longVariation.AddMoves(GameTree::kRoot, {Move{4, 10, 4, 9}});
  longVariation.AddMoves(GameTree::kRoot,
          std::vector<Move>(kMaxPgnHalfMoves + 1, Move{4, 10, 5, 10}));
  const std::string tooLongVariation = testing::WriteXqf(bare, longVariation);
  // A tree of more moves than any book, each a first move (the reader stops before playing).
  XqfGame tooMany = bare;
  tooMany.moves.assign(kMaxXqfMoves + 1, XqfNode{{4, 10, 4, 9}, {}, {}});
  const std::string tooManyMoves = testing::WriteXqf(tooMany);
  tooMany.moves.clear();

  struct Case {
    std::string file;
    PgnErrorKind kind;
    const char* what;
  };
  const Case cases[] = {
      {"", PgnErrorKind::kDamaged, "empty"},
      {"XQ", PgnErrorKind::kDamaged, "the magic alone"},
      {Damaged(example, 0, "58 52"), PgnErrorKind::kDamaged, "another magic"},
      {Damaged(example, 2, "13"), PgnErrorKind::kDamaged, "a version after the newest"},
      {testing::WriteXqf(keysOff), PgnErrorKind::kDamaged, "keys that do not sum to zero"},
      {sameSquare, PgnErrorKind::kDamaged, "two pieces on one square"},
      {Damaged(example, 0x14, "FF"), PgnErrorKind::kBadStart, "red's general missing"},
      {Damaged(example, 0x24, "3E"), PgnErrorKind::kBadStart, "black's general out of its palace"},
      {facing, PgnErrorKind::kBadStart, "the generals facing"},
      {Damaged(example, 0x40C, "FF FF FF 7F"), PgnErrorKind::kDamaged, "a comment past the end"},
      {Damaged(example, 0x40C, "FF FF FF FF"), PgnErrorKind::kDamaged, "a negative comment"},
      {Damaged(example, 0x408, "18 7A"), PgnErrorKind::kDamaged, "a target off the board"},
      {Damaged(example, 0x40A, "FF"), PgnErrorKind::kDamaged, "an alternative never written"},
      {tooLong, PgnErrorKind::kTooLong, "a main line longer than any game"},
      {tooLongVariation, PgnErrorKind::kTooLong, "a variation longer than any game"},
      {tooManyMoves, PgnErrorKind::kTooLong, "more moves than any book"},
      {std::string(2000, 'X'), PgnErrorKind::kDamaged, "no magic"},
      {std::string(kMaxXqfBytes, 'X'), PgnErrorKind::kDamaged, "no magic, at the largest size"},
      {std::string(kMaxXqfBytes + 1, 'X'), PgnErrorKind::kTooLarge, "too large"},
  };
  for (const Case& c : cases) {
    const PgnReadResult read = ReadXqf(c.file);
    ASSERT_TRUE(read.error.has_value()) << c.what;
    EXPECT_FALSE(read.record.has_value()) << c.what;
    EXPECT_EQ(read.error->kind, c.kind) << c.what << ": " << testing::Described(*read.error);
  }
}

// A file cut anywhere is broken, whatever part is cut: header, records, comments or the
// alternatives at the end.
TEST(Xqf, EveryTruncationIsAnError) {
  const std::string files[] = {
      DescribedExample(),
      testing::WriteXqf(PlayedGame(18, {GameMode::kComputer, Handicap::kNone, true}, 77).game),
      testing::WriteXqf(Ending(10, 78).game)};
  for (const std::string& file : files) {
    ASSERT_TRUE(ReadXqf(file).record.has_value());
    for (std::size_t length = 0; length < file.size(); ++length) {
      const PgnReadResult read = ReadXqf(std::string_view(file).substr(0, length));
      ASSERT_FALSE(read.record.has_value()) << length;
      ASSERT_TRUE(read.error.has_value()) << length;
      EXPECT_EQ(read.error->kind, PgnErrorKind::kDamaged) << length;
    }
  }
}

// A changed byte anywhere gives a game the rules allow or an error, never both or neither.
TEST(Xqf, ChangedBytesGiveAGameOrAnError) {
  const std::string file =
      testing::WriteXqf(PlayedGame(18, {GameMode::kComputer, Handicap::kNone, false}, 55).game);
  int errors = 0;
  int games = 0;
  for (std::size_t at = 0; at < file.size(); ++at) {
    for (int flip : {0x01, 0x80, 0xFF}) {
      std::string changed = file;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      const PgnReadResult read = ReadXqf(changed);
      ASSERT_NE(read.record.has_value(), read.error.has_value()) << at;
      if (read.error) ++errors;
      if (read.record) ++games;
    }
  }
  // A changed square or key breaks the file; a changed comment or reserved byte does not.
  EXPECT_GT(errors, 0);
  EXPECT_GT(games, 0);
}

TEST(Xqf, LooksLikeXqf) {
  EXPECT_TRUE(LooksLikeXqf(DescribedExample()));
  EXPECT_TRUE(LooksLikeXqf("XQ"));
  EXPECT_FALSE(LooksLikeXqf("X"));
  EXPECT_FALSE(LooksLikeXqf(""));
  EXPECT_FALSE(LooksLikeXqf("[Event \"XQ\"]"));
}

// Every reader that takes a start position from the file refuses the ones the set-up board
// refuses, and says which fault at which point; a start where the side to move could take a
// general at once still reads, as such a game ends with its first move.
TEST(Xqf, EveryReaderRefusesAStartTheSetUpRefuses) {
  struct Case {
    const char* words;  // the position, red to move
    SetupFault fault;
    int file, rank;
  } const cases[] = {
      {"k@5,1 K@4,10 A@5,10", SetupFault::kAdvisorOffPoint, 5, 10},
      {"k@5,1 K@4,10 E@4,9", SetupFault::kElephantOffPoint, 4, 9},
      {"k@5,1 K@4,10 P@1,9", SetupFault::kSoldierBehindStart, 1, 9},
      {"k@5,1 K@5,7", SetupFault::kGeneralOutsidePalace, 5, 7},
      {"k@5,1 K@5,10", SetupFault::kGeneralsFacing, 5, 1},
  };
  for (const Case& c : cases) {
    XqfGame game;
    game.version = 10;
    game.board = testing::SetupBoard(c.words);
    const std::string fen = WriteFen(game.board, false);
    ASSERT_EQ(CheckSetup(game.board, false)->fault, c.fault) << c.words;
    const PgnReadResult reads[] = {
        ReadXqf(testing::WriteXqf(game)),
        ReadPgn("[Game \"Chinese Chess\"]\n[FEN \"" + fen + "\"]\n\n*\n"),
        ReadPlayOk("FORMAT WXF\nFEN " + fen + "\nSTART{ }END"),
    };
    for (const PgnReadResult& read : reads) {
      ASSERT_TRUE(read.error.has_value()) << c.words;
      EXPECT_FALSE(read.record.has_value()) << c.words;
      EXPECT_EQ(read.error->kind, PgnErrorKind::kBadStart) << c.words;
      ASSERT_TRUE(read.error->setup.has_value()) << c.words;
      EXPECT_EQ(read.error->setup->fault, c.fault) << c.words;
      EXPECT_EQ(read.error->setup->file, c.file) << c.words;
      EXPECT_EQ(read.error->setup->rank, c.rank) << c.words;
    }
    EXPECT_FALSE(ReadFen(fen).has_value()) << c.words;
    EXPECT_EQ(ReadPlayableFen(fen).problem, CheckSetup(game.board, false)) << c.words;
  }

  XqfGame open;
  open.version = 10;
  open.board = testing::SetupBoard("k@5,1 K@4,10 R@5,9");
  ASSERT_EQ(CheckSetup(open.board, false)->fault, SetupFault::kSideNotToMoveInCheck);
  open.moves = testing::Line({Move{5, 9, 5, 1}});
  const PgnReadResult taken = ReadXqf(testing::WriteXqf(open));
  ASSERT_TRUE(taken.record.has_value()) << testing::Described(*taken.error);
  EXPECT_EQ(taken.record->Result(), GameResult::kRedWins);
}

}  // namespace
}  // namespace sorveta
