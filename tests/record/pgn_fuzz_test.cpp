#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "record/pgn.h"
#include "rules/position_checks.h"
#include "tests/record/table.h"
#include "tests/support/moves.h"

namespace sorveta {
namespace {

// Fewer rounds where each costs more; the sanitizer build sets SORVETA_FUZZ_ROUNDS.
int Rounds() {
  if (const char* env = std::getenv("SORVETA_FUZZ_ROUNDS")) return std::atoi(env);
#ifdef SORVETA_FUZZ_ROUNDS
  return SORVETA_FUZZ_ROUNDS;
#else
  return 20000;
#endif
}

// A record the reader returns must be a game the rules allow, move by move from its start.
void ExpectPlayable(const GameRecord& record, const std::string& text) {
  Grid board = record.Start().board;
  bool red = !record.Start().blackFirst;
  for (int i = 0; i < record.Size(); ++i) {
    const HalfMove& m = record.Moves()[i].move;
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
      EXPECT_FALSE(PgnErrorText(*read.error).empty());
    }
  }
  // Some damage leaves a game (a changed comment, a dropped tag), most does not.
  EXPECT_GT(games, 0);
  EXPECT_LT(games, rounds);
}

}  // namespace
}  // namespace sorveta
