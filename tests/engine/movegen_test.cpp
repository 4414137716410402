// The move generator, the threat finder and the legality routines state the same rules: the
// generator gives exactly the moves the routines allow, and the threat finder proposes a capture
// of the red general exactly when the generator has one.
#include "engine/movegen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "engine/threat.h"
#include "rules/legality.h"
#include "tests/engine/playouts.h"
#include "tests/rules/random_playouts.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

using testing::FormatBoard;
using Key = std::tuple<int, int, int, int>;

std::vector<Key> Sorted(const MoveList& list) {
  std::vector<Key> keys;
  for (int i = 0; i < list.size; ++i) {
    const Move& m = list.moves[i];
    keys.emplace_back(m.fromFile, m.fromRank, m.toFile, m.toRank);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<Key> Sorted(const std::vector<testing::Move>& moves, const Grid& board, bool captures) {
  std::vector<Key> keys;
  for (const auto& m : moves)
    if (!captures || board[m.toFile][m.toRank] != kEmpty)
      keys.emplace_back(m.fromFile, m.fromRank, m.toFile, m.toRank);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Pieces strewn anywhere, at most 16 a side: places play never reaches test the rules too.
std::vector<Grid> StrewnPositions(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::vector<Grid> positions;
  for (int n = 0; n < count; ++n) {
    Grid board{};
    for (bool red : {true, false}) {
      const int pieces = 1 + static_cast<int>(rng() % 16);
      for (int p = 0; p < pieces; ++p) {
        const int code = 1 + static_cast<int>(rng() % 7) + (red ? 0 : kBlackOffset);
        board[1 + rng() % kFiles][1 + rng() % kRanks] = code;
      }
    }
    positions.push_back(board);
  }
  return positions;
}

void ExpectSameMoves(const Grid& board) {
  for (bool red : {true, false}) {
    const std::vector<testing::Move> legal = testing::LegalMoves(board, red);
    MoveList all, captures;
    GenerateMoves(board, red, all);
    GenerateCaptures(board, red, captures);
    const std::vector<Key> got = Sorted(all);
    ASSERT_EQ(got, Sorted(legal, board, false))
        << (red ? "red\n" : "black\n") << FormatBoard(board);
    ASSERT_EQ(std::set<Key>(got.begin(), got.end()).size(), got.size()) << "a move twice";
    ASSERT_EQ(Sorted(captures), Sorted(legal, board, true)) << FormatBoard(board);

    const int enemyGeneral = red ? kBlackGeneral : kRedGeneral;
    const bool takes = std::any_of(legal.begin(), legal.end(), [&](const testing::Move& m) {
      return board[m.toFile][m.toRank] == enemyGeneral;
    });
    ASSERT_EQ(CanTakeGeneral(board, red), takes)
        << (red ? "red\n" : "black\n") << FormatBoard(board);
  }
}

TEST(GenerateMoves, EqualsTheLegalityRoutinesOverRandomGames) {
  for (const Grid& board : testing::PlayoutPositions()) ExpectSameMoves(board);
  const testing::PlayoutMix captureHeavy{20, 160, 0.5};
  for (const Grid& board : testing::BlackToMovePositions(7, 150, captureHeavy))
    ExpectSameMoves(board);
}

TEST(GenerateMoves, EqualsTheLegalityRoutinesOnStrewnPieces) {
  for (const Grid& board : StrewnPositions(11, 400)) ExpectSameMoves(board);
}

TEST(GenerateMoves, StartPositionHasFortyFourMovesEachSide) {
  const Grid board = testing::ParseBoard(testing::kStartBoard);
  for (bool red : {true, false}) {
    MoveList list;
    GenerateMoves(board, red, list);
    EXPECT_EQ(list.size, 44);
  }
}

// The threat finder only proposes a capture the rules allow, and finds one whenever there is
// one, in positions of play.
TEST(FindGeneralCapture, AgreesWithTheGenerator) {
  int found = 0;
  auto check = [&](const Grid& board) {
    GameState state = testing::StateWithBoard(board);
    const int answer = FindGeneralCapture(state);
    ASSERT_EQ(answer == 1, CanTakeGeneral(board, false)) << FormatBoard(board);
    if (answer != 1) return;
    ++found;
    ASSERT_EQ(board[state.compToFile][state.compToRank], kRedGeneral) << FormatBoard(board);
    const int code = board[state.compFromFile][state.compFromRank];
    ASSERT_TRUE(IsBlack(code)) << FormatBoard(board);
    ASSERT_EQ(IsLegalBlack(board, state.compFromFile, state.compFromRank, state.compToFile,
                           state.compToRank, TypeOf(code)),
              1)
        << FormatBoard(board);
  };
  for (const Grid& board : testing::PlayoutPositions()) check(board);
  for (unsigned seed = 1; seed <= 3; ++seed)
    for (const Grid& board : testing::BlackToMovePositions(seed, 200, {20, 200, 0.6})) check(board);
  EXPECT_GT(found, 10) << "too few positions with a capture of the general to tell";
}

}  // namespace
}  // namespace sorveta
