#include "record/move_notation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/movegen.h"
#include "record/fen.h"
#include "record/game_record.h"
#include "rules/position_checks.h"
#include "tests/record/notation_fixtures.h"
#include "tests/support/moves.h"

namespace sorveta {
namespace {

Grid Board(const char* fen) {
  const std::optional<FenPosition> position = ParseFen(fen);
  EXPECT_TRUE(position.has_value()) << fen;
  return position ? position->board : Grid{};
}

Grid StartBoard() {
  Grid board{};
  PlaceStartPosition(board, Handicap::kNone);
  return board;
}

// The same position with the sides' places and colours exchanged, so that black has what red had.
Grid Mirrored(const Grid& board) {
  Grid out{};
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      const int code = board[f][r];
      out[kFiles + 1 - f][kRanks + 1 - r] = code == kEmpty ? kEmpty
                                            : IsRed(code)  ? code + kBlackOffset
                                                           : code - kBlackOffset;
    }
  return out;
}

void Play(Grid& board, const Move& m) { PlayMove(board, m); }

Move ToHalfMove(const testing::Move& m) { return {m.fromFile, m.fromRank, m.toFile, m.toRank}; }

// The moves a player could make: none that leaves its general to be taken or facing the other.
std::vector<Move> PlayableMoves(const Grid& board, bool red) {
  std::vector<Move> moves;
  for (const testing::Move& m : testing::LegalMoves(board, red)) {
    Grid after = board;
    Play(after, ToHalfMove(m));
    if (!CanTakeGeneral(after, !red) && CheckGenerals(after) == kPlayOn)
      moves.push_back(ToHalfMove(m));
  }
  return moves;
}

std::string FullWidth(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    const char32_t wide = static_cast<char32_t>(c) + 0xFEE0;
    out += static_cast<char>(0xE0 | (wide >> 12));
    out += static_cast<char>(0x80 | ((wide >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (wide & 0x3F));
  }
  return out;
}

// An algebraic move as engines' files write it: the piece letter (none for a soldier), the
// origin's file, rank or both when other pieces of the kind could go to the same point, 'x' for a
// capture, the target; ranks counted from red's side from `base`.
std::string AlgebraicText(const Grid& board, const Move& m, int base) {
  const int code = board[m.fromFile][m.fromRank];
  const bool red = IsRed(code);
  const auto file = [](int f) { return std::string(1, static_cast<char>('a' + f - 1)); };
  const auto rank = [&](int r) { return std::to_string(kRanks - r + base); };
  bool sameFile = false, sameRank = false, rivals = false;
  for (const testing::Move& other : testing::LegalMoves(board, red)) {
    if (other.toFile != m.toFile || other.toRank != m.toRank) continue;
    if (board[other.fromFile][other.fromRank] != code) continue;
    if (other.fromFile == m.fromFile && other.fromRank == m.fromRank) continue;
    rivals = true;
    sameFile = sameFile || other.fromFile == m.fromFile;
    sameRank = sameRank || other.fromRank == m.fromRank;
  }
  const bool capture = board[m.toFile][m.toRank] != kEmpty;
  std::string text = std::string(1, " KAEHRCP"[TypeOf(code)]);
  if (TypeOf(code) == kSoldier) text.clear();
  if ((rivals && !sameFile) || (capture && TypeOf(code) == kSoldier)) {
    text += file(m.fromFile);
  } else if (rivals && !sameRank) {
    text += rank(m.fromRank);
  } else if (rivals) {
    text += file(m.fromFile) + rank(m.fromRank);
  }
  if (capture) text += 'x';
  return text + file(m.toFile) + rank(m.toRank);
}

// What the round trips met.
struct Seen {
  int moves = 0;
  int tandemChariots = 0;
  int threeSoldiers = 0;
  int fourSoldiers = 0;
  int twoSoldierFiles = 0;
};

int OnFile(const Grid& board, int code, int file) {
  int n = 0;
  for (int r = 1; r <= kRanks; ++r) n += board[file][r] == code;
  return n;
}

// Every notation written for a move reads back as that move.
void ExpectReadBack(const Grid& board, bool red, const Move& m, MoveReader& algebraic, int base,
                    Seen& seen) {
  const std::string texts[] = {
      BookMoveText(board, m, BookScript::kRecord), BookMoveText(board, m, BookScript::kSimplified),
      WxfMoveText(board, m), FullWidth(WxfMoveText(board, m)), IccsText(m)};
  for (const std::string& text : texts) {
    MoveReader reader;
    EXPECT_EQ(reader.Read(board, red, text), m) << text << " at " << WriteFen(board, !red);
  }
  const std::string san = AlgebraicText(board, m, base);
  EXPECT_EQ(algebraic.Read(board, red, san), m) << san << " at " << WriteFen(board, !red);

  const int code = board[m.fromFile][m.fromRank];
  ++seen.moves;
  const int stack = OnFile(board, code, m.fromFile);
  if (TypeOf(code) == kChariot && stack == 2) ++seen.tandemChariots;
  if (TypeOf(code) == kSoldier && stack == 3) ++seen.threeSoldiers;
  if (TypeOf(code) == kSoldier && stack >= 4) ++seen.fourSoldiers;
  if (TypeOf(code) == kSoldier && stack >= 2)
    for (int f = 1; f <= kFiles; ++f)
      if (f != m.fromFile && OnFile(board, code, f) >= 2) ++seen.twoSoldierFiles;
}

// A reader that has learned the rank numbering: a 0 or a 10 settles it.
MoveReader AlgebraicReader(int base) {
  MoveReader reader;
  const Grid start = StartBoard();
  // Red's chariot a0-a1, or black's a10-a9: read only for what they teach.
  EXPECT_TRUE(base == 0 ? reader.Read(start, true, "Ra0a1") : reader.Read(start, false, "Ra10a9"));
  return reader;
}

// Random games, and positions built to hold tandem pieces and stacks of soldiers: every move
// written in every notation reads back as itself, for both sides.
TEST(MoveNotation, EveryWrittenMoveReadsBack) {
  Seen seen;
  std::mt19937 rng(77);
  for (int game = 0; game < 120; ++game) {
    Grid board{};
    PlaceStartPosition(board, static_cast<Handicap>(game % 3));
    const int base = game % 2;
    MoveReader algebraic = AlgebraicReader(base);
    bool red = true;
    for (int ply = 0; ply < 160; ++ply) {
      const std::vector<Move> moves = PlayableMoves(board, red);
      if (moves.empty()) break;
      // Soldiers are pushed more often than chance would, so that they pile up across the river.
      Move m = moves[rng() % moves.size()];
      for (int tries = 0; tries < 3 && TypeOf(board[m.fromFile][m.fromRank]) != kSoldier; ++tries)
        m = moves[rng() % moves.size()];
      ExpectReadBack(board, red, m, algebraic, base, seen);
      Play(board, m);
      red = !red;
    }
  }
  EXPECT_GT(seen.tandemChariots, 0);

  const char* const built[] = {
      "3k5/4P4/4P4/4P4/4P4/4P4/9/9/9/4K4 w",         // five soldiers on a file
      "3k5/9/4P4/4P4/2P1P4/4P4/9/9/9/4K4 w",         // four, and one beside them
      "4k4/9/2P3P2/2P3P2/2P6/9/9/9/9/3K5 w",         // three on one file, two on another
      "4k4/9/1P5P1/1P5P1/9/9/9/9/9/3K5 w",           // two and two
      "3k5/8r/5N3/7C1/R4N3/2B6/9/3A3C1/R8/2BAK4 w",  // two of every other kind on a file
  };
  for (const char* fen : built) {
    const Grid board = Board(fen);
    for (bool red : {true, false}) {
      const Grid position = red ? board : Mirrored(board);
      for (const testing::Move& m : testing::LegalMoves(position, red)) {
        for (int base : {0, 1}) {
          MoveReader algebraic = AlgebraicReader(base);
          ExpectReadBack(position, red, ToHalfMove(m), algebraic, base, seen);
        }
      }
    }
  }
  EXPECT_GT(seen.threeSoldiers, 0);
  EXPECT_GT(seen.fourSoldiers, 0);
  EXPECT_GT(seen.twoSoldierFiles, 0);
}

// Book texts as books print them, red counting files from its right and black from its own.
TEST(MoveNotation, BookAndWxfTexts) {
  struct Case {
    const char* fen;
    Move move;
    const char* record;
    const char* simplified;
    const char* wxf;
  };
  const char* const start = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
  const char* const tandem = "3k5/8r/5N3/7C1/R4N3/2B6/9/3A3C1/R8/2BAK4 w";
  const char* const three = "4k4/9/2P6/2P6/2P6/9/9/9/9/3K5 w";
  const char* const five = "3k5/4P4/4P4/4P4/4P4/4P4/9/9/9/4K4 w";
  const char* const twoFiles = "4k4/9/2P3P2/2P3P2/2P6/9/9/9/9/3K5 w";
  const Case cases[] = {
      {start, {8, 8, 5, 8}, "炮二平五", "炮二平五", "C2.5"},
      {start, {8, 1, 7, 3}, "馬８進７", "马８进７", "H8+7"},
      {start, {4, 10, 5, 9}, "士六進五", "仕六进五", "A6+5"},
      {start, {4, 1, 5, 2}, "士４進５", "士４进５", "A4+5"},
      {start, {3, 10, 5, 8}, "相七進五", "相七进五", "E7+5"},
      {start, {5, 10, 5, 9}, "帥五進一", "帅五进一", "K5+1"},
      {start, {5, 1, 5, 2}, "将５進１", "将５进１", "K5+1"},
      {start, {1, 7, 1, 6}, "兵九進一", "兵九进一", "P9+1"},
      {tandem, {1, 5, 1, 4}, "前車進一", "前车进一", "+R+1"},
      {tandem, {1, 9, 1, 10}, "後車退一", "后车退一", "-R-1"},
      {tandem, {1, 5, 5, 5}, "前車平五", "前车平五", "+R.5"},
      {tandem, {8, 4, 8, 2}, "前炮進二", "前炮进二", "+C+2"},
      {tandem, {6, 3, 7, 5}, "前馬退三", "前马退三", "+H-3"},
      {tandem, {4, 8, 5, 9}, "前士退五", "前仕退五", "+A-5"},
      {tandem, {3, 10, 1, 8}, "後相進九", "后相进九", "-E+9"},
      {three, {3, 3, 4, 3}, "前兵平六", "前兵平六", "+P.6"},
      {three, {3, 4, 2, 4}, "中兵平八", "中兵平八", "P7.8"},
      {three, {3, 5, 4, 5}, "後兵平六", "后兵平六", "-P.6"},
      {five, {5, 2, 5, 1}, "一兵進一", "一兵进一", "+++1"},
      {five, {5, 3, 4, 3}, "二兵平六", "二兵平六", "+P.6"},
      {five, {5, 4, 6, 4}, "三兵平四", "三兵平四", "P5.4"},
      {five, {5, 5, 4, 5}, "四兵平六", "四兵平六", "-P.6"},
      {five, {5, 6, 5, 5}, "五兵進一", "五兵进一", "--+1"},
      {twoFiles, {3, 3, 4, 3}, "前七平六", "前七平六", "7+.6"},
      {twoFiles, {3, 4, 4, 4}, "中七平六", "中七平六", "77.6"},
      {twoFiles, {7, 4, 6, 4}, "後三平四", "后三平四", "3-.4"},
  };
  for (const Case& c : cases) {
    const Grid board = Board(c.fen);
    EXPECT_EQ(BookMoveText(board, c.move, BookScript::kRecord), c.record);
    EXPECT_EQ(BookMoveText(board, c.move, BookScript::kSimplified), c.simplified);
    EXPECT_EQ(WxfMoveText(board, c.move), c.wxf);
  }
  // Black's tandem pieces are told from black's side: its front chariot is the one nearer red.
  const Grid black = Mirrored(Board(tandem));
  EXPECT_EQ(BookMoveText(black, {9, 6, 9, 7}, BookScript::kRecord), "前車進１");
  EXPECT_EQ(BookMoveText(black, {9, 2, 9, 1}, BookScript::kSimplified), "后车退１");
  EXPECT_EQ(WxfMoveText(black, {9, 6, 9, 7}), "+R+1");
}

// Single tokens on the start position: every notation's spellings of one move, and tokens that
// name no move.
TEST(MoveNotation, ReadsEverySpellingOfAMove) {
  const Grid start = StartBoard();
  const Move cannon{8, 8, 5, 8};
  for (const char* token :
       {"C2.5", "c2=5", "C2.5+", "C2.5!?", "Ｃ２＝５", "Ｃ２．５", "h2e2", "H2-E2", "Ｈ２－Ｅ２",
        "炮二平五", "炮2平5", "炮２平５", "砲二平五", "包二平五", "Che2", "Ch2-e2", "Ch2e2"}) {
    MoveReader reader;
    EXPECT_EQ(reader.Read(start, true, token), cannon) << token;
  }
  const Move horse{8, 1, 7, 3};
  for (const char* token : {"H8+7", "h8+7", "N8+7", "马８进７", "馬8進7", "傌八进七", "Hg7"}) {
    MoveReader reader;
    EXPECT_EQ(reader.Read(start, false, token), horse) << token;
  }
  for (const char* token :
       {"", "C", "C2.0", "Z2.5", "H2.3", "C2.2", "炮二进五", "炮二平二", "兵二进一", "炮十平五",
        "炮二平", "炮二平五五", "前炮进一", "h2h2", "i9i8", "Cxe9", "\xFF\xFE", "\xE7\x82",
        "炮二平五炮二平五炮二平五炮二平五"}) {
    MoveReader reader;
    EXPECT_EQ(reader.Read(start, true, token), std::nullopt) << token;
  }
}

// Where a text fits two pieces, the one whose move keeps its general safe is meant; where both
// keep it safe, the text names no move.
TEST(MoveNotation, TwoPiecesThatFitOneText) {
  // Red's horses on c2 and e2; a black chariot on e8 pins the one on e2 to red's general.
  const Grid pinned = Board("3k5/4r4/9/9/9/9/9/2N1N4/9/4K4 w");
  const Grid free = Board("3k5/9/9/9/9/9/9/2N1N4/9/4K4 w");
  const Move left{3, 8, 4, 6};
  const Move middle{5, 8, 4, 6};
  MoveReader reader;
  EXPECT_EQ(reader.Read(pinned, true, "Hd4"), left);
  EXPECT_EQ(reader.Read(free, true, "Hd4"), std::nullopt);
  EXPECT_EQ(reader.Read(free, true, "Hcd4"), left);
  EXPECT_EQ(reader.Read(free, true, "Hed4"), middle);
  // Named by its file, the pinned horse's move is read: its legality is the caller's.
  EXPECT_EQ(reader.Read(pinned, true, "H5+6"), middle);
  EXPECT_EQ(reader.Read(pinned, true, "马五进六"), middle);

  // Tandem chariots named by their file alone: both may go forward one.
  const Grid tandem = Board("3k5/8r/5N3/7C1/R4N3/2B6/9/3A3C1/R8/2BAK4 w");
  EXPECT_EQ(reader.Read(tandem, true, "R9+1"), std::nullopt);
  EXPECT_EQ(reader.Read(tandem, true, "R9.5"), std::nullopt);
  EXPECT_EQ(reader.Read(tandem, true, "R9.3"),
            (Move{1, 9, 7, 9}));  // the horse stops the front one
  EXPECT_EQ(reader.Read(tandem, true, "R+.5"), (Move{1, 5, 5, 5}));
  EXPECT_EQ(reader.Read(tandem, true, "車前平五"), (Move{1, 5, 5, 5}));
  EXPECT_EQ(reader.Read(tandem, true, "后车平五"), (Move{1, 9, 5, 9}));
}

// The numbering of algebraic ranks is learned from the game: a 0 or a 10 settles it, and so does
// a move that reads in only one numbering; a move that reads in both waits for it.
TEST(MoveNotation, AlgebraicRanksAreLearned) {
  const Grid start = StartBoard();
  MoveReader fresh;
  EXPECT_EQ(fresh.Read(start, true, "Ra2"), std::nullopt);  // a0-a2 or a1-a2
  MoveReader zero;
  EXPECT_EQ(zero.Read(start, true, "Rah0"), std::nullopt);  // no move, yet a 0
  EXPECT_EQ(zero.Read(start, true, "Ra2"), (Move{1, 10, 1, 8}));
  MoveReader ten;
  EXPECT_EQ(ten.Read(start, false, "Ra10-a9"), (Move{1, 1, 1, 2}));
  EXPECT_EQ(ten.Read(start, true, "Ra2"), (Move{1, 10, 1, 9}));
  MoveReader learned;
  EXPECT_EQ(learned.Read(start, true, "Che3"), (Move{8, 8, 5, 8}));  // only as 1..10
  EXPECT_EQ(learned.Read(start, true, "Ra2"), (Move{1, 10, 1, 9}));
  EXPECT_EQ(learned.Read(start, true, "Ra0a1"), std::nullopt);  // 0 in a game counted from 1
}

// The hand-written game reads the same in every notation, each with one reader for the game.
TEST(MoveNotation, TheFixtureGameReadsAlikeInEveryNotation) {
  RecordStart start;
  start.mode = GameMode::kTwoPlayers;
  PlaceStartPosition(start.board, Handicap::kNone);
  std::vector<Move> iccs;
  for (const testing::NotatedGame& game : testing::FixtureGames()) {
    MoveReader reader;
    Grid board = start.board;
    bool red = true;
    std::vector<Move> moves;
    for (std::string_view token : game.moves) {
      const std::optional<Move> m = reader.Read(board, red, token);
      ASSERT_TRUE(m.has_value()) << game.notation << ": " << token;
      moves.push_back(*m);
      Play(board, *m);
      red = !red;
    }
    std::optional<ReplayError> error;
    const GameRecord record = GameRecord::Replay(start, moves, {}, &error);
    ASSERT_FALSE(error.has_value()) << game.notation;
    if (iccs.empty()) iccs = moves;
    EXPECT_EQ(moves, iccs) << game.notation;
  }
  EXPECT_EQ(iccs.size(), 25u);
}

}  // namespace
}  // namespace sorveta
