// The move generator, the threat finder and the legality routines state the same rules: the
// generator gives exactly the moves the routines allow in every order it offers, the attack
// query finds exactly the pieces the routines let onto a point, and the threat finder proposes a
// capture of the red general exactly when the generator has one.
#include "engine/movegen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/threat.h"
#include "rules/legality.h"
#include "tests/engine/playouts.h"
#include "tests/rules/random_playouts.h"
#include "tests/support/board_text.h"
#include "tests/support/scale.h"

namespace sorveta {
namespace {

using testing::FormatBoard;
using testing::Scaled;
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
  for (const Grid& board : testing::BlackToMovePositions(7, Scaled(150, "positions"), captureHeavy))
    ExpectSameMoves(board);
}

TEST(GenerateMoves, EqualsTheLegalityRoutinesOnStrewnPieces) {
  for (const Grid& board : StrewnPositions(11, Scaled(400, "positions"))) ExpectSameMoves(board);
}

struct Listed {
  std::vector<Key> moves;
  std::vector<int> codes;  // what stood on each target
  bool stopped = false;
};

// The generator's listing in one order; stopAfter > 0 makes the sink stop at that move.
template <bool kRed, Targets kTargets, RayOrder kRays>
Listed List(const Grid& board, const PieceScan& scan, int stopAfter = 0) {
  Listed out;
  out.stopped =
      ForEachMove<kRed, kTargets, kRays>(board, scan, [&](int f, int r, int tf, int tr, int code) {
        out.moves.emplace_back(f, r, tf, tr);
        out.codes.push_back(code);
        return static_cast<int>(out.moves.size()) == stopAfter;
      });
  return out;
}

template <bool kRed, Targets kTargets>
Listed List(const Grid& board, const PieceScan& scan, RayOrder rays, int stopAfter = 0) {
  return rays == RayOrder::kOutward
             ? List<kRed, kTargets, RayOrder::kOutward>(board, scan, stopAfter)
             : List<kRed, kTargets, RayOrder::kByPoint>(board, scan, stopAfter);
}

template <bool kRed>
Listed List(const Grid& board, const PieceScan& scan, RayOrder rays, bool captures,
            int stopAfter = 0) {
  return captures ? List<kRed, Targets::kCaptures>(board, scan, rays, stopAfter)
                  : List<kRed, Targets::kAll>(board, scan, rays, stopAfter);
}

Listed List(const Grid& board, bool red, const PieceScan& scan, RayOrder rays, bool captures,
            int stopAfter = 0) {
  return red ? List<true>(board, scan, rays, captures, stopAfter)
             : List<false>(board, scan, rays, captures, stopAfter);
}

std::vector<Key> SortedKeys(std::vector<Key> keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The side's pieces in scan order, as (file, rank).
std::vector<std::pair<int, int>> Pieces(const Grid& board, bool red, const PieceScan& scan) {
  std::vector<std::pair<int, int>> pieces;
  for (int i = 1; i <= kFiles; ++i)
    for (int j = 1; j <= kRanks; ++j) {
      const int f = scan.filesRising ? i : kFiles + 1 - i;
      const int r = scan.ranksRising ? j : kRanks + 1 - j;
      if (red ? IsRed(board[f][r]) : IsBlack(board[f][r])) pieces.emplace_back(f, r);
    }
  return pieces;
}

constexpr PieceScan kScans[] = {{true, true, 0},   {false, true, 0}, {true, false, 0},
                                {false, false, 0}, {true, true, 16}, {false, true, 5}};

// Every scan and ray order lists the set the routines allow (the pieces' of the scan), each
// move once, pieces in scan order with their moves together; the captures are that subset with
// what they take; a sink that stops ends the listing at once, after the same first moves.
void ExpectEveryOrderLists(const Grid& board) {
  for (bool red : {true, false}) {
    const std::vector<testing::Move> legal = testing::LegalMoves(board, red);
    for (const PieceScan& scan : kScans) {
      std::vector<std::pair<int, int>> pieces = Pieces(board, red, scan);
      if (scan.maxPieces > 0 && static_cast<int>(pieces.size()) > scan.maxPieces)
        pieces.resize(scan.maxPieces);
      std::vector<Key> allowed, allowedCaptures;
      for (const auto& m : legal) {
        if (std::find(pieces.begin(), pieces.end(), std::pair<int, int>(m.fromFile, m.fromRank)) ==
            pieces.end())
          continue;
        allowed.emplace_back(m.fromFile, m.fromRank, m.toFile, m.toRank);
        if (board[m.toFile][m.toRank] != kEmpty)
          allowedCaptures.emplace_back(m.fromFile, m.fromRank, m.toFile, m.toRank);
      }
      for (RayOrder rays : {RayOrder::kOutward, RayOrder::kByPoint}) {
        SCOPED_TRACE(::testing::Message()
                     << (red ? "red" : "black") << " files " << (scan.filesRising ? "1..9" : "9..1")
                     << " ranks " << (scan.ranksRising ? "1..10" : "10..1") << " max "
                     << scan.maxPieces << (rays == RayOrder::kByPoint ? " by point" : " outward")
                     << "\n"
                     << FormatBoard(board));
        const Listed all = List(board, red, scan, rays, false);
        ASSERT_FALSE(all.stopped);
        ASSERT_EQ(SortedKeys(all.moves), SortedKeys(allowed));
        ASSERT_EQ(std::set<Key>(all.moves.begin(), all.moves.end()).size(), all.moves.size());
        std::vector<std::pair<int, int>> origins;
        for (std::size_t i = 0; i < all.moves.size(); ++i) {
          const auto& [f, r, tf, tr] = all.moves[i];
          ASSERT_EQ(all.codes[i], board[tf][tr]);
          if (origins.empty() || origins.back() != std::pair(f, r)) origins.emplace_back(f, r);
        }
        std::vector<std::pair<int, int>> moving;  // the pieces that have a move, in scan order
        for (const auto& p : pieces)
          if (std::any_of(allowed.begin(), allowed.end(), [&](const Key& k) {
                return std::get<0>(k) == p.first && std::get<1>(k) == p.second;
              }))
            moving.push_back(p);
        ASSERT_EQ(origins, moving);

        const Listed captures = List(board, red, scan, rays, true);
        ASSERT_EQ(SortedKeys(captures.moves), SortedKeys(allowedCaptures));
        // Captures keep the relative order of the full listing.
        std::vector<Key> capturesInOrder;
        for (std::size_t i = 0; i < all.moves.size(); ++i)
          if (all.codes[i] != kEmpty) capturesInOrder.push_back(all.moves[i]);
        ASSERT_EQ(captures.moves, capturesInOrder);

        const int listed = static_cast<int>(all.moves.size());
        for (int stop : {1, listed / 2, listed}) {
          if (stop == 0 || stop > listed) continue;
          const Listed cut = List(board, red, scan, rays, false, stop);
          ASSERT_TRUE(cut.stopped) << "stop after " << stop;
          ASSERT_EQ(cut.moves, std::vector<Key>(all.moves.begin(), all.moves.begin() + stop));
        }
      }
    }
  }
}

TEST(ForEachMove, EveryOrderListsWhatTheLegalityRoutinesAllow) {
  for (const Grid& board :
       testing::BlackToMovePositions(5, Scaled(60, "positions"), {20, 160, 0.5}))
    ExpectEveryOrderLists(board);
  for (const Grid& board : StrewnPositions(13, Scaled(150, "positions")))
    ExpectEveryOrderLists(board);
}

// The step index of a stepping piece's move in its side's table.
int StepIndex(int type, bool red, int f, int r, int tf, int tr) {
  for (int s = 1; s <= kStepRank[type][0]; ++s)
    if (tf - f == kStepFile[type][s] && tr - r == (red ? 1 : -1) * kStepRank[type][s]) return s;
  return 0;
}

// Within a piece: stepping pieces in the order of their table; chariot and cannon ray by ray
// (toward file 1, file 9, rank 1, rank 10), outward nearest first, by point the rank's points by
// rising file, then the file's by rising rank.
TEST(ForEachMove, TargetsOfAPieceComeInTheChosenOrder) {
  std::vector<Grid> boards =
      testing::BlackToMovePositions(9, Scaled(80, "positions"), {10, 120, 0.3});
  for (const Grid& b : StrewnPositions(17, Scaled(80, "positions"))) boards.push_back(b);
  for (const Grid& board : boards)
    for (bool red : {true, false})
      for (RayOrder rays : {RayOrder::kOutward, RayOrder::kByPoint}) {
        const Listed all = List(board, red, PieceScan{}, rays, false);
        for (std::size_t i = 1; i < all.moves.size(); ++i) {
          const auto& [f, r, tf, tr] = all.moves[i];
          const auto& [pf, pr, ptf, ptr] = all.moves[i - 1];
          if (pf != f || pr != r) continue;
          const int type = TypeOf(board[f][r]);
          if (type != kChariot && type != kCannon) {
            ASSERT_LT(StepIndex(type, red, f, r, ptf, ptr), StepIndex(type, red, f, r, tf, tr))
                << FormatBoard(board);
            continue;
          }
          auto ray = [&](int toF, int toR) {
            return toR == r ? (toF < f ? 0 : 1) : (toR < r ? 2 : 3);
          };
          auto distance = [&](int toF, int toR) { return std::abs(toF - f) + std::abs(toR - r); };
          const int a = ray(ptf, ptr), c = ray(tf, tr);
          ASSERT_LE(a, c) << FormatBoard(board);
          if (a != c) continue;
          if (rays == RayOrder::kOutward)
            ASSERT_LT(distance(ptf, ptr), distance(tf, tr)) << FormatBoard(board);
          else
            ASSERT_LT(a < 2 ? ptf : ptr, a < 2 ? tf : tr) << FormatBoard(board);
        }
      }
}

// The attack query finds exactly the pieces the routines let onto a point, whatever it holds.
TEST(ForEachAttacker, FindsThePiecesTheLegalityRoutinesLetOntoThePoint) {
  std::vector<Grid> boards =
      testing::BlackToMovePositions(21, Scaled(60, "positions"), {10, 160, 0.4});
  for (const Grid& b : StrewnPositions(23, Scaled(120, "positions"))) boards.push_back(b);
  int attacked = 0;
  for (const Grid& board : boards)
    for (bool red : {true, false})
      for (int file = 1; file <= kFiles; ++file)
        for (int rank = 1; rank <= kRanks; ++rank) {
          // A capture onto the point: an enemy piece on it changes no path that leads there.
          Grid target = board;
          target[file][rank] = red ? kBlackSoldier : kRedSoldier;
          std::set<std::pair<int, int>> expected;
          for (int f = 1; f <= kFiles; ++f)
            for (int r = 1; r <= kRanks; ++r) {
              const int code = board[f][r];
              if ((f == file && r == rank) || !(red ? IsRed(code) : IsBlack(code))) continue;
              const int legal = red ? IsLegalRed(target, f, r, file, rank, TypeOf(code))
                                    : IsLegalBlack(target, f, r, file, rank, TypeOf(code));
              if (legal) expected.emplace(f, r);
            }
          std::set<std::pair<int, int>> found;
          auto collect = [&](int f, int r, int type) {
            EXPECT_EQ(TypeOf(board[f][r]), type);
            EXPECT_TRUE(found.emplace(f, r).second) << "an attacker twice";
            return false;
          };
          red ? ForEachAttacker<true>(board, file, rank, collect)
              : ForEachAttacker<false>(board, file, rank, collect);
          ASSERT_EQ(found, expected)
              << (red ? "red" : "black") << " onto " << file << "," << rank << "\n"
              << FormatBoard(board);
          ASSERT_EQ(Attacks(board, red, file, rank), !expected.empty());
          attacked += !expected.empty();
        }
  EXPECT_GT(attacked, 1000);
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
  const int positions = Scaled(200, "positions of each of 3 seeds");
  for (unsigned seed = 1; seed <= 3; ++seed)
    for (const Grid& board : testing::BlackToMovePositions(seed, positions, {20, 200, 0.6}))
      check(board);
  // More than one in sixty: 10 of the full 600.
  EXPECT_GT(found, 3 * positions / 60) << "too few positions with a capture of the general to tell";
}

// The pure query is the staged one without the staging: the same move or none, and nothing else
// touched.
TEST(GeneralCapture, IsWhatFindGeneralCaptureStages) {
  int found = 0;
  const int positions = Scaled(200, "positions of each of 3 seeds");
  for (unsigned seed = 1; seed <= 3; ++seed)
    for (const Grid& board : testing::BlackToMovePositions(seed, positions, {20, 200, 0.6})) {
      GameState state = testing::StateWithBoard(board);
      state.compFromFile = 1;
      state.compFromRank = 2;
      state.compToFile = 3;
      state.compToRank = 4;
      const std::optional<Move> capture = GeneralCapture(board);
      ASSERT_EQ(RedGeneralThreatened(board), capture.has_value());
      ASSERT_EQ(FindGeneralCapture(state), capture ? 1 : 0);
      const Move staged{static_cast<std::int8_t>(state.compFromFile),
                        static_cast<std::int8_t>(state.compFromRank),
                        static_cast<std::int8_t>(state.compToFile),
                        static_cast<std::int8_t>(state.compToRank)};
      ASSERT_EQ(staged, capture.value_or(Move{1, 2, 3, 4})) << FormatBoard(board);
      found += capture.has_value();
    }
  EXPECT_GT(found, 3 * positions / 60);
}

}  // namespace
}  // namespace sorveta
