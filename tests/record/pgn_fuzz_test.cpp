#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "record/fen.h"
#include "record/game_collection.h"
#include "record/move_notation.h"
#include "record/pgn.h"
#include "record/playok.h"
#include "record/text_encoding.h"
#include "record/xqf.h"
#include "rules/legality.h"
#include "rules/position_checks.h"
#include "tests/record/encoded_text.h"
#include "tests/record/table.h"
#include "tests/record/xqf_writer.h"
#include "tests/support/moves.h"
#include "tests/support/scale.h"

namespace sorveta {
namespace {

// Each file is damaged from the same seeded draws, so a share runs the first rounds of the full.
int Rounds() { return testing::Scaled(20000, "rounds", 100); }

// A record the reader returns must be a game the rules allow, move by move from its start.
void ExpectPlayable(const GameRecord& record, const std::string& text) {
  Grid board = record.Start().board;
  bool red = !record.Start().blackFirst;
  for (int i = 0; i < record.Size(); ++i) {
    const Move& m = record.Moves()[i].move;
    const std::vector<testing::Move> legal = testing::LegalMoves(board, red);
    const testing::Move move{m.fromFile, m.fromRank, m.toFile, m.toRank};
    ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << i << "\n" << text;
    ASSERT_EQ(CheckGenerals(board), kPlayOn) << "a move after the end\n" << text;
    testing::Play(board, move);
    ASSERT_EQ(record.PositionAt(i + 1).board, board);
    red = !red;
  }
}

std::vector<std::string> Seeds() {
  std::vector<std::string> files;
  const testing::TableSetup setups[] = {{GameMode::kComputer, Handicap::kNone, false},
                                        {GameMode::kComputer, Handicap::kLeftChariot, true},
                                        {GameMode::kTwoPlayers, Handicap::kBothChariots, false}};
  unsigned seed = 500;
  for (const auto& setup : setups) {
    testing::Table table(setup, ++seed);
    table.Play(30);
    files.push_back(WritePgn(table.record(), {}));
    // The same game with its moves alone.
    std::string bare;
    bool inComment = false;
    for (char c : files.back()) {
      if (c == '{') inComment = true;
      if (!inComment) bare += c;
      if (c == '}') inComment = false;
    }
    files.push_back(bare);
  }
  files.push_back(
      "[Game \"Chinese Chess\"]\n[FEN \"4k4/9/9/9/9/9/9/9/4R4/4K4 w - - 0 1\"]\n\n"
      "1. e1a1 (1. e1e2 {x}) $3 ; end\n*\n");
  return files;
}

// Pieces of PGN and of things that are not, to splice into files.
const char* const kFragments[] = {
    "{",    "}",        "(",        ")",       "[",       "]",    "\"",
    "\\",   ";",        "$",        "$12",     "1.",      "1...", " ",
    "\n",   "*",        "1-0",      "0-1",     "1/2-1/2", "h2e2", "H2-E2",
    "a0a9", "e9e8",     "i9i0",     "[FEN \"", "9/",      "k",    "[Variant \"xiangqi\"]",
    "\xFF", "\xE7\x82", "\xC0\xAF", "炮二平五"};

// Mostly printable characters, so that most damage gets past the encoding check.
char AnyChar(std::mt19937& rng) {
  return static_cast<char>(rng() % 4 == 0 ? rng() : ' ' + rng() % 95);
}

std::string Mutate(std::string text, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    std::size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
    // Mostly between characters, so that the damage is not always to the encoding.
    if (rng() % 4 != 0)
      while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    switch (rng() % 7) {
      case 0:
        if (at < text.size()) text[at] = AnyChar(rng);
        break;
      case 1:
        text.insert(at, 1, AnyChar(rng));
        break;
      case 2:
        text.erase(at, rng() % 16);
        break;
      case 3:
        text.resize(at);
        break;
      case 4:
        text.insert(at, kFragments[rng() % std::size(kFragments)]);
        break;
      case 5: {
        const std::size_t from = text.empty() ? 0 : rng() % text.size();
        text.insert(at, text.substr(from, rng() % 40));
        break;
      }
      default:
        // Another move where a move was.
        for (std::size_t i = at; i + 5 <= text.size(); ++i)
          if (text[i + 2] == '-' && text[i] >= 'A' && text[i] <= 'I') {
            text[i] = static_cast<char>('A' + rng() % 9);
            text[i + 1] = static_cast<char>('0' + rng() % 10);
            text[i + 4] = static_cast<char>('0' + rng() % 10);
            break;
          }
        break;
    }
  }
  return text;
}

std::string Random(std::mt19937& rng) {
  std::string text;
  const int length = static_cast<int>(rng() % 300);
  const bool fragments = rng() % 2 == 0;
  for (int i = 0; i < length; ++i)
    text += fragments ? std::string(kFragments[rng() % std::size(kFragments)])
                      : std::string(1, AnyChar(rng));
  if (rng() % 2 == 0) text.insert(0, "[Variant \"xiangqi\"]\n");
  return text;
}

// The reader survives random and damaged files and either gives a playable game or an error.
TEST(PgnFuzz, DamagedFilesGiveAGameOrAnError) {
  const std::vector<std::string> seeds = Seeds();
  for (const std::string& seed : seeds) ASSERT_TRUE(ReadPgn(seed).record.has_value()) << seed;
  std::mt19937 rng(20240506);
  int games = 0;
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    const std::string text =
        round % 4 == 3 ? Random(rng) : Mutate(seeds[rng() % seeds.size()], rng);
    const PgnReadResult read = ReadPgn(text, testing::WindowTexts());
    ASSERT_NE(read.record.has_value(), read.error.has_value());
    if (read.record) {
      ++games;
      ExpectPlayable(*read.record, text);
    } else {
      EXPECT_EQ(read.error->kind == PgnErrorKind::kBadStart, read.error->setup.has_value());
    }
  }
  // Some damage leaves a game (a changed comment, a dropped tag), most does not.
  EXPECT_GT(games, 0);
  EXPECT_LT(games, rounds);
}

// Damaged collections of several games: the list and the games read in full agree on every
// game, and any game that reads is playable.
TEST(CollectionFuzz, TheListAgreesWithTheGamesRead) {
  const std::vector<std::string> seeds = Seeds();
  std::mt19937 rng(20240613);
  int listed = 0;
  const int rounds = Rounds() / 10;
  for (int round = 0; round < rounds; ++round) {
    std::string text;
    for (int k = 0; k < 3; ++k) text += Mutate(seeds[rng() % seeds.size()], rng) + "\n";
    const CollectionRead read = ReadCollection(text);
    ASSERT_LE(read.collection.has_value() + read.error.has_value() + !read.choices.empty(), 1);
    if (!read.collection) continue;
    for (std::size_t i = 0; i < read.collection->games.size(); ++i) {
      ++listed;
      const GameEntry& entry = read.collection->games[i];
      const PgnReadResult game = ReadCollectionGame(*read.collection, i, testing::WindowTexts());
      ASSERT_NE(game.record.has_value(), game.error.has_value());
      ASSERT_EQ(entry.error.has_value(), game.error.has_value()) << text;
      if (game.record) {
        EXPECT_EQ(entry.halfMoves, game.record->Size());
        ExpectPlayable(*game.record, text);
      } else {
        EXPECT_EQ(entry.error->kind, game.error->kind);
        EXPECT_EQ(entry.error->halfMove, game.error->halfMove);
      }
    }
  }
  EXPECT_GT(listed, rounds);
}

// Boards with the side to move, from seeded random games.
std::vector<std::pair<Grid, bool>> RandomPositions(std::mt19937& rng, int count) {
  std::vector<std::pair<Grid, bool>> positions;
  while (static_cast<int>(positions.size()) < count) {
    Grid board{};
    PlaceStartPosition(board, static_cast<Handicap>(rng() % 3));
    bool red = true;
    const int plies = static_cast<int>(rng() % 120);
    for (int ply = 0; ply < plies && CheckGenerals(board) == kPlayOn; ++ply) {
      const std::vector<testing::Move> moves = testing::LegalMoves(board, red);
      if (moves.empty()) break;
      testing::Play(board, moves[rng() % moves.size()]);
      red = !red;
    }
    positions.emplace_back(board, red);
  }
  return positions;
}

// Pieces of every notation the move reader takes, and of text that is none.
const char* const kNotationFragments[] = {
    "C",  "c",  "R",  "r",  "H",  "N",  "E",  "B",  "A",  "K",  "P",  "p",    "+",
    "-",  ".",  "=",  "x",  "#",  "!",  "?",  "0",  "1",  "2",  "5",  "9",    "10",
    "a",  "e",  "h",  "i",  "炮", "車", "车", "馬", "马", "傌", "兵", "卒",   "仕",
    "士", "相", "象", "帥", "将", "前", "後", "后", "中", "進", "进", "退",   "平",
    "一", "二", "三", "五", "九", "１", "５", "９", "Ｃ", "＋", "．", "\xFF", "\xE7\x82"};

// A move the reader gives must start on a piece of the side to move and follow the movement
// rules; most random tokens give nothing, and damaged real ones still give some moves.
TEST(NotationFuzz, ReadMovesFitTheBoard) {
  std::mt19937 rng(20240611);
  const std::vector<std::pair<Grid, bool>> positions = RandomPositions(rng, 300);
  int read = 0;
  const int rounds = Rounds();
  MoveReader reader;  // shared, so that what it learns of one token meets the next
  for (int round = 0; round < rounds; ++round) {
    const auto& [board, red] = positions[rng() % positions.size()];
    std::string token;
    if (round % 2 == 0) {
      const int length = 1 + static_cast<int>(rng() % 6);
      for (int i = 0; i < length; ++i)
        token += kNotationFragments[rng() % std::size(kNotationFragments)];
    } else {
      const std::vector<testing::Move> legal = testing::LegalMoves(board, red);
      if (legal.empty()) continue;
      const testing::Move& l = legal[rng() % legal.size()];
      const Move m{l.fromFile, l.fromRank, l.toFile, l.toRank};
      switch (rng() % 4) {
        case 0:
          token = BookMoveText(board, m, BookScript::kRecord);
          break;
        case 1:
          token = BookMoveText(board, m, BookScript::kSimplified);
          break;
        case 2:
          token = WxfMoveText(board, m);
          break;
        default:
          token = IccsText(m);
      }
      if (rng() % 2 == 0) {
        const std::size_t at = rng() % token.size();
        if (rng() % 2 == 0)
          token.erase(at, 1 + rng() % 3);
        else
          token.insert(at, kNotationFragments[rng() % std::size(kNotationFragments)]);
      }
    }
    const std::optional<Move> m = reader.Read(board, red, token);
    if (!m) continue;
    ++read;
    ASSERT_TRUE(OnBoard(m->fromFile, m->fromRank) && OnBoard(m->toFile, m->toRank)) << token;
    const int code = board[m->fromFile][m->fromRank];
    ASSERT_TRUE(red ? IsRed(code) : IsBlack(code)) << token << " " << WriteFen(board, !red);
    const int target = board[m->toFile][m->toRank];
    ASSERT_FALSE(red ? IsRed(target) : IsBlack(target)) << token;
    ASSERT_NE((red ? IsLegalRed : IsLegalBlack)(board, m->fromFile, m->fromRank, m->toFile,
                                                m->toRank, TypeOf(code)),
              0)
        << token << " " << WriteFen(board, !red);
  }
  EXPECT_GT(read, rounds / 20);
}

// A played game as PlayOK saves it, in WXF with black's letters in lower case.
std::string PlayOkText(const GameRecord& record) {
  std::string text = "FORMAT WXF\nRED Ichiro;1650;\nBLACK Meilin;1720;\nRESULT *\n";
  text += "FEN " + WriteFen(record.Start().board, record.Start().blackFirst) + "\nSTART{\n";
  Grid board = record.Start().board;
  for (int i = 0; i < record.Size(); ++i) {
    const Move& m = record.Moves()[i].move;
    const bool red = IsRed(board[m.fromFile][m.fromRank]);
    std::string move = WxfMoveText(board, m);
    if (!red)
      for (char& c : move) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (red || i == 0) text += std::to_string(i / 2 + 1) + (red ? ". " : "... ");
    text += move + (red ? " " : "\n");
    testing::Play(board, {m.fromFile, m.fromRank, m.toFile, m.toRank});
  }
  return text + "\n}END\n";
}

// The PlayOK reader survives damaged files and gives a playable game or an error.
TEST(PlayOkFuzz, DamagedFilesGiveAGameOrAnError) {
  std::vector<std::string> seeds;
  const testing::TableSetup setups[] = {{GameMode::kComputer, Handicap::kNone, false},
                                        {GameMode::kComputer, Handicap::kLeftChariot, true},
                                        {GameMode::kTwoPlayers, Handicap::kNone, false}};
  unsigned seed = 700;
  for (const auto& setup : setups) {
    testing::Table table(setup, ++seed);
    table.Play(40);
    seeds.push_back(PlayOkText(table.record()));
  }
  for (const std::string& text : seeds) ASSERT_TRUE(ReadPlayOk(text).record.has_value()) << text;
  std::mt19937 rng(20240612);
  int games = 0;
  const int rounds = Rounds() / 4;
  for (int round = 0; round < rounds; ++round) {
    const std::string text = Mutate(seeds[rng() % seeds.size()], rng);
    const PgnReadResult read = ReadPlayOk(text, testing::WindowTexts());
    ASSERT_NE(read.record.has_value(), read.error.has_value());
    if (read.record) {
      ++games;
      ExpectPlayable(*read.record, text);
    } else {
      EXPECT_EQ(read.error->kind == PgnErrorKind::kBadStart, read.error->setup.has_value());
    }
  }
  EXPECT_GT(games, 0);
  EXPECT_LT(games, rounds);
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80                 ? 0
                      : c >= 0xC2 && c <= 0xDF ? 1
                      : c >= 0xE0 && c <= 0xEF ? 2
                      : c >= 0xF0 && c <= 0xF4 ? 3
                                               : -1;
    if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return false;
    char32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::vector<std::string> XqfSeeds() {
  std::vector<std::string> files;
  const testing::TableSetup setups[] = {{GameMode::kComputer, Handicap::kNone, false},
                                        {GameMode::kComputer, Handicap::kLeftChariot, true},
                                        {GameMode::kTwoPlayers, Handicap::kNone, false}};
  unsigned seed = 800;
  for (int version : {10, 11, 12, 18}) {
    const testing::TableSetup& setup = setups[version % 3];
    testing::Table table(setup, ++seed);
    table.Play(30);
    std::mt19937 rng(seed);
    testing::XqfGame game;
    game.version = version;
    game.board = table.record().Start().board;
    game.whoPlays = table.record().Start().blackFirst ? 1 : 0;
    game.result = version % 4;
    game.red = testing::Encode("许银川", "GB18030");
    game.event = testing::Encode("全国象棋个人赛", "GB18030");
    game.rootComment = "root";
    game.moves = testing::TreeWithVariations(table.record(), rng);
    files.push_back(testing::WriteXqf(game));
  }
  return files;
}

// Damage as a disk, a transfer or another program's bug leaves it: changed bytes, a file cut
// short or grown, a length or a count made huge.
std::string MutateXqf(std::string file, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 3);
  for (int e = 0; e < edits && !file.empty(); ++e) {
    // Mostly in the moves, where the structure is.
    const std::size_t at = rng() % 4 != 0 && file.size() > 0x400
                               ? 0x400 + rng() % (file.size() - 0x400)
                               : rng() % file.size();
    switch (rng() % 6) {
      case 0:
        file[at] = static_cast<char>(rng());
        break;
      case 1:
        file[at] = static_cast<char>(file[at] ^ (1 << (rng() % 8)));
        break;
      case 2:
        file.resize(at);
        break;
      case 3:
        // A comment length or a text's length as large as it gets.
        for (std::size_t k = at; k < std::min(file.size(), at + 4); ++k)
          file[k] = static_cast<char>(rng() % 2 == 0 ? 0xFF : 0x7F);
        break;
      case 4:
        file.insert(at, 1 + rng() % 8, static_cast<char>(rng()));
        break;
      default:
        file.erase(at, 1 + rng() % 8);
        break;
    }
  }
  return file;
}

// The XQF reader survives damaged files and either gives a playable game or an error.
TEST(XqfFuzz, DamagedFilesGiveAGameOrAnError) {
  const std::vector<std::string> seeds = XqfSeeds();
  for (const std::string& seed : seeds) ASSERT_TRUE(ReadXqf(seed).record.has_value());
  std::mt19937 rng(20240611);
  int games = 0;
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    const std::string file = MutateXqf(seeds[rng() % seeds.size()], rng);
    const PgnReadResult read = ReadXqf(file, testing::WindowTexts());
    ASSERT_NE(read.record.has_value(), read.error.has_value());
    if (read.record) {
      ++games;
      ExpectPlayable(*read.record, "an XQF file, round " + std::to_string(round));
      for (const auto& [name, value] : read.tags) EXPECT_TRUE(IsUtf8(value)) << name;
    } else {
      EXPECT_EQ(read.error->kind == PgnErrorKind::kBadStart, read.error->setup.has_value());
    }
  }
  EXPECT_GT(games, 0);
  EXPECT_LT(games, rounds);
}

// Random bytes, mostly pieces of real text in the encodings read, decode only into clean UTF-8.
TEST(TextEncodingFuzz, CandidatesAreCleanUtf8) {
  const std::string pieces[] = {testing::Encode("炮二平五 马８进７", "GB18030"),
                                testing::Encode("馬八進七 車１平２", "BIG5"),
                                testing::Encode("車九平八　象７進５", "CP932"),
                                "1. h2e2 ",
                                "\xEF\xBB\xBF",
                                "\r\n"};
  std::mt19937 rng(77);
  const int rounds = Rounds();
  int decoded = 0;
  for (int round = 0; round < rounds; ++round) {
    std::string bytes;
    const int parts = static_cast<int>(rng() % 6);
    for (int p = 0; p < parts; ++p) {
      if (rng() % 3 == 0) {
        for (int n = static_cast<int>(rng() % 8); n > 0; --n) bytes += static_cast<char>(rng());
      } else {
        const std::string& piece = pieces[rng() % std::size(pieces)];
        bytes += piece.substr(rng() % (piece.size() + 1));
      }
    }
    const std::vector<DecodedText> candidates = DecodeCandidates(bytes);
    if (!candidates.empty()) ++decoded;
    for (const DecodedText& c : candidates) {
      ASSERT_TRUE(IsUtf8(c.utf8)) << EncodingName(c.encoding);
      ASSERT_EQ(c.utf8.find('\0'), std::string::npos) << EncodingName(c.encoding);
      EXPECT_EQ(DecodeAs(bytes, c.encoding), c.utf8);
      if (c.encoding == TextEncoding::kUtf8) {
        EXPECT_EQ(candidates.size(), 1u);
      }
    }
  }
  EXPECT_GT(decoded, 0);
  EXPECT_LT(decoded, rounds);
}

}  // namespace
}  // namespace sorveta
