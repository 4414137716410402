#include "record/game_record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/record/table.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

using testing::ExpectSameState;
using testing::Table;
using testing::TableSetup;

std::vector<TableSetup> Setups() {
  return {{GameMode::kComputer, Handicap::kNone, false},
          {GameMode::kComputer, Handicap::kLeftChariot, true},
          {GameMode::kComputer, Handicap::kBothChariots, false},
          {GameMode::kComputer, Handicap::kNone, true},
          {GameMode::kTwoPlayers, Handicap::kNone, false},
          {GameMode::kTwoPlayers, Handicap::kLeftChariot, false}};
}

std::string Where(unsigned seed, int point) {
  return "seed " + std::to_string(seed) + ", point " + std::to_string(point);
}

// Back to the start one take-back at a time, forward again, then jumps: every point reached
// holds exactly the state the game had there.
TEST(GameRecord, TakeBackRedoAndJumpsRestoreEveryField) {
  unsigned seed = 0;
  for (const TableSetup& setup : Setups()) {
    for (int game = 0; game < 2; ++game) {
      Table table(setup, ++seed);
      table.Play(60);
      GameRecord& record = table.record();
      GamePoint& state = table.point();
      const auto& points = table.playerPoints();
      ASSERT_EQ(static_cast<int>(points.size()), record.Size() + 1);
      const GamePoint last = state;

      int undone = 0;
      while (record.Undo()) {
        ++undone;
        const int k = record.Cursor();
        ASSERT_TRUE(points[k].has_value()) << Where(seed, k);
        ExpectSameState(state, *points[k], Where(seed, k).c_str());
      }
      // Against the computer a take-back goes over two half-moves.
      const int firstPoint = setup.mode == GameMode::kComputer && setup.computerFirst ? 1 : 0;
      EXPECT_EQ(record.Cursor(), firstPoint) << seed;
      const int step = setup.mode == GameMode::kComputer ? 2 : 1;
      const int lastPoint = table.ended() ? record.Size() - 1 : record.Size();
      EXPECT_GE(undone, (lastPoint - firstPoint) / step) << seed;

      while (record.Redo()) {
        const int k = record.Cursor();
        ASSERT_TRUE(points[k].has_value()) << Where(seed, k);
        ExpectSameState(state, *points[k], Where(seed, k).c_str());
      }
      if (!table.ended()) {
        EXPECT_EQ(record.Cursor(), record.Size());
        ExpectSameState(state, last, "the end after redo");
      }

      std::mt19937 rng(seed);
      for (int jump = 0; jump < 20; ++jump) {
        const int k = static_cast<int>(rng() % (record.Size() + 1));
        ASSERT_TRUE(record.GoTo(k) || record.Size() == 0);
        const int reached = record.Cursor();
        // Against the computer a jump lands on the player's turn at or before the point chosen.
        if (setup.mode == GameMode::kTwoPlayers && !record.EndsAt(k)) {
          EXPECT_EQ(reached, k);
        }
        if (reached != 1 || !setup.computerFirst) {
          EXPECT_LE(reached, k);
        }
        ASSERT_TRUE(points[reached].has_value()) << Where(seed, reached);
        ExpectSameState(state, *points[reached], Where(seed, reached).c_str());
      }
    }
  }
}

TEST(GameRecord, ANewMoveAfterATakeBackDropsTheMovesTakenBack) {
  Table table({GameMode::kTwoPlayers, Handicap::kNone, false}, 5);
  table.Play(12);
  GameRecord& record = table.record();
  GamePoint& point = table.point();
  const GameState& state = point.state;
  ASSERT_EQ(record.Size(), 12);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(record.Undo());
  EXPECT_TRUE(record.CanRedo());
  EXPECT_EQ(record.Lines().size(), 12u);

  // Black is to move after nine half-moves; its first soldier that can step forward.
  ASSERT_EQ(state.turnSide, 1);
  Move m;
  for (int f = 1; f <= kFiles && m.fromFile == 0; ++f)
    for (int r = 1; r < kRanks; ++r)
      if (state.board[f][r] == kBlackSoldier && state.board[f][r + 1] == kEmpty) {
        m = {f, r, f, r + 1};
        break;
      }
  ASSERT_NE(m.fromFile, 0);
  ASSERT_TRUE(record.Push(m, state.plyCount).has_value());
  PassTurn(point, false, false, true, testing::WindowTexts());
  EXPECT_EQ(record.Size(), 10);
  EXPECT_EQ(record.Cursor(), 10);
  EXPECT_FALSE(record.CanRedo());
  EXPECT_EQ(record.Lines().back().substr(0, 7), "010:卒");
  // The new point is the one the rules make: board, line and turn.
  const GamePoint after = record.PointAt(10);
  EXPECT_EQ(after.state.board[m.toFile][m.toRank], kBlackSoldier);
  EXPECT_EQ(after.state.plyCount, 10);
  EXPECT_EQ(after.state.turnSide, 0);
  EXPECT_EQ(after.recordLines[10], record.Lines().back() + "    ");
  EXPECT_EQ(after, point);
}

// Verdicts stay with the points they judge: taking back keeps them all, a new move drops those
// of the points it replaces; a replayed game has none.
TEST(GameRecord, VerdictsFollowThePointsTheyJudge) {
  Table table({GameMode::kTwoPlayers, Handicap::kNone, false}, 6);
  table.Play(8);
  GameRecord& record = table.record();
  ASSERT_EQ(record.Size(), 8);
  EXPECT_EQ(record.Evals(), std::vector<std::optional<PositionEval>>(9));

  std::vector<std::optional<PositionEval>> evals;
  for (int k = 0; k <= 8; ++k) evals.push_back(PositionEval{10 * k, 0});
  record.SetEvals(evals);
  EXPECT_EQ(record.Evals(), evals);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(record.Undo());
  EXPECT_EQ(record.Evals(), evals);

  const GameState& state = table.point().state;
  ASSERT_EQ(record.Cursor(), 5);
  Move m;
  for (int f = 1; f <= kFiles && m.fromFile == 0; ++f)
    for (int r = 1; r < kRanks; ++r)
      if (state.board[f][r] == kBlackSoldier && state.board[f][r + 1] == kEmpty) {
        m = {f, r, f, r + 1};
        break;
      }
  ASSERT_NE(m.fromFile, 0);
  ASSERT_TRUE(record.Push(m, state.plyCount).has_value());
  ASSERT_EQ(record.Size(), 6);
  std::vector<std::optional<PositionEval>> kept(evals.begin(), evals.begin() + 6);
  kept.emplace_back();
  EXPECT_EQ(record.Evals(), kept);

  // Too few verdicts leave the last points without; too many are dropped.
  record.SetEvals({PositionEval{0, 3}});
  ASSERT_EQ(record.Evals().size(), 7u);
  EXPECT_EQ(record.Evals()[0], (PositionEval{0, 3}));
  EXPECT_FALSE(record.Evals()[6].has_value());
  record.SetEvals(std::vector<std::optional<PositionEval>>(20, PositionEval{}));
  EXPECT_EQ(record.Evals().size(), 7u);

  std::optional<ReplayError> error;
  std::vector<Move> moves;
  for (const RecordedMove& rm : record.Moves()) moves.push_back(rm.move);
  const GameRecord replayed = GameRecord::Replay(record.Start(), moves, {}, &error);
  ASSERT_FALSE(error.has_value());
  EXPECT_EQ(replayed.Evals(), std::vector<std::optional<PositionEval>>(7));
}

TEST(GameRecord, RecordLinesScrollAndTheFullListKeepsThemAll) {
  Table table({GameMode::kComputer, Handicap::kNone, true}, 11);
  table.Play(25);
  const GameRecord& record = table.record();
  ASSERT_GE(record.Size(), 12);
  const std::vector<std::string> lines = record.Lines();
  // The computer's opening is numbered 001.
  EXPECT_EQ(lines[0].substr(0, 4), "001:");
  EXPECT_TRUE(record.Moves()[0].byComputer);
  const int n = record.Size();
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(record.RowsAt(n)[i], lines[n - 11 + i] + "    ") << i;
  for (int i = 0; i < n; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d:", i + 1);
    EXPECT_EQ(lines[i].substr(0, 4), number);
  }
}

// Replay checks each move against the rules and the side to move, and stops at the game's end.
TEST(GameRecord, ReplayRefusesWhatThePlayerCouldNotPlay) {
  RecordStart start;
  start.mode = GameMode::kTwoPlayers;
  PlaceStartPosition(start.board, Handicap::kNone);
  struct Case {
    std::vector<Move> moves;
    ReplayError::Kind kind;
    int halfMove;
  } const cases[] = {
      {{{8, 8, 5, 8}, {8, 8, 5, 8}}, ReplayError::kIllegal, 2},  // the origin is empty now
      {{{8, 3, 5, 3}}, ReplayError::kIllegal, 1},                // black before red
      {{{1, 10, 1, 7}}, ReplayError::kIllegal, 1},               // onto its own soldier
      {{{2, 8, 2, 1}, {1, 1, 2, 1}, {8, 8, 8, 3}}, ReplayError::kIllegal, 3},  // no screen
      {{{5, 7, 5, 6}, {5, 4, 5, 5}, {5, 6, 5, 5}, {2, 3, 2, 9}}, ReplayError::kIllegal, 4},
  };
  for (const Case& c : cases) {
    std::optional<ReplayError> error;
    const GameRecord record = GameRecord::Replay(start, c.moves, {}, &error);
    ASSERT_TRUE(error.has_value()) << c.halfMove;
    EXPECT_EQ(error->kind, c.kind);
    EXPECT_EQ(error->halfMove, c.halfMove);
  }

  // Red takes the rook off the file between the generals and loses; nothing may follow.
  start.board = testing::ParseBoard(
      "....k...."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "....R...."
      "....K....");
  std::optional<ReplayError> error;
  GameRecord ended = GameRecord::Replay(start, {{5, 9, 1, 9}}, {}, &error);
  EXPECT_FALSE(error.has_value());
  EXPECT_TRUE(ended.EndsAt(1));
  EXPECT_EQ(ended.Result(), GameResult::kBlackWins);
  EXPECT_FALSE(ended.IsPlayerPoint(1));
  GameRecord::Replay(start, {{5, 9, 1, 9}, {5, 1, 5, 2}}, {}, &error);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind, ReplayError::kAfterEnd);
  EXPECT_EQ(error->halfMove, 2);
}

TEST(GameRecord, TheStartPositionsAreKnownByTheirHandicap) {
  for (Handicap h : {Handicap::kNone, Handicap::kLeftChariot, Handicap::kBothChariots}) {
    Grid board{};
    PlaceStartPosition(board, h);
    EXPECT_EQ(HandicapOf(board), h);
    board[5][7] = kEmpty;
    EXPECT_FALSE(HandicapOf(board).has_value());
  }
}

}  // namespace
}  // namespace sorveta
