/*
 * Checks the choice of a move by level and the search beneath it, on small composed boards and on
 * positions taken from random play. Several tests go through Choose, which runs ChooseLevelMove on
 * a copy of a GameState and hands back the answer, the changed state and the random draws; the
 * others call LevelRootMoves, LevelSearch, Position or Evaluate directly. Where both colours are
 * tried, the position is set up for black and MirrorBoard turns it over for red, so a file stays
 * and rank r becomes 11 - r. Expected results come from separate routines such as
 * testing::LegalMoves, CheckGenerals and ComputeKey.
 */
#include "engine/level_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <semaphore>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/computer_move.h"
#include "engine/evaluation.h"
#include "rules/position_checks.h"
#include "tests/engine/playouts.h"
#include "tests/engine/scripted_random.h"
#include "tests/support/board_text.h"
#include "tests/support/scale.h"

namespace sorveta {
namespace {

using testing::FormatBoard;
using testing::ParseBoard;

// kNovice is left out because it plays the move of ChooseComputerMove, which has its own test
// below.
constexpr Level kStronger[] = {Level::kBeginner, Level::kIntermediate, Level::kAdvanced};

// Each history grid holds a single general outside its palace, so no position reached from these
// boards can equal one and no move is refused by accident. Tests that want a refusal overwrite
// history1 afterwards.
GameState StateFor(const Grid& board) {
  GameState state = testing::StateWithBoard(board);
  state.plyCount = 8;
  state.history1[1][1] = kBlackGeneral;  // earlier positions, unlike any of these tests
  state.history2[2][2] = kBlackGeneral;
  return state;
}

// What one call left behind: its return value (1 for a staged move, 0 for a resignation), the
// state it changed and the numbers it drew.
struct Turn {
  int played = 0;
  GameState state;
  std::vector<int> draws;
};

// Takes the state by value, so a caller can try the same position at several levels and compare
// the result with the untouched original. Every call starts a new generator from the seed, which
// makes two calls with equal arguments comparable draw by draw. With stopNow the flag is already
// up before the search begins.
Turn Choose(GameState state, Level level, bool red, unsigned seed = 1, bool stopNow = false) {
  testing::RecordingRandom random(seed);
  std::atomic<bool> stop{stopNow};
  SearchLimits limits = LevelLimits(level, false);
  limits.playsRed = red;
  Turn turn;
  turn.played = ChooseLevelMove(state, random, level, stop, limits);
  turn.state = state;
  turn.draws = random.Draws();
  return turn;
}

// After the mover's move, every reply of the other side loses its general or faces them.
bool Mates(Grid board, const testing::Move& m, bool red) {
  // The board is the function's own copy, so playing on it leaves the caller's position alone.
  testing::Play(board, m);
  // If the move already ends the game, no replies are looked at: a general taken counts as
  // success, while generals left facing each other do not.
  if (CheckGenerals(board) != kPlayOn) return CheckGenerals(board) == kGeneralMissing;
  // One reply that keeps both generals on the board, not facing, and out of the mover's reach is
  // enough to refute the mate.
  for (const testing::Move& reply : testing::LegalMoves(board, !red)) {
    Grid after = After(board, reply);
    if (CheckGenerals(after) == kPlayOn && !CanTakeGeneral(after, red)) return false;
  }
  // A side with no reply at all also counts as mated, since the loop then finds no escape.
  return true;
}

// Black to move; three of black's moves mate, most do not.
constexpr const char* kMateInOne =
    ".....k..."
    "r........"
    "........."
    "........."
    "........."
    "......P.."
    "........."
    "........."
    "........r"
    "...K.....";

// A red chariot on (9, 3) beside the two generals.
constexpr const char* kFreeChariot =
    "....k...."
    "........."
    "........R"
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    "...K.....";

TEST(ChooseLevelMove, MatesInOneAndTakesTheGeneralAtEveryStrongerLevel) {
  // One solution is the chariot going from (1, 2) to (1, 10). It attacks the red general on (4,
  // 10) along the rank and still covers (5, 10), while the chariot on (9, 9) holds (4, 9). The
  // test accepts any move that passes Mates, not just this one.
  const Grid mate = ParseBoard(kMateInOne);
  Grid take = mate;
  // The added chariot stands next to the red general on (4, 10), so the expected move is (4, 9) to
  // (4, 10).
  take[4][9] = kBlackChariot;  // now the general can be taken at once
  for (Level level : kStronger)
    for (bool red : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << "level " << static_cast<int>(level) << (red ? " red" : " black"));
      // The same problem for red: turning the board over swaps the colours as well as the ranks,
      // so red now has the mating move.
      const Grid board = red ? MirrorBoard(mate) : mate;
      const Turn turn = Choose(StateFor(board), level, red);
      ASSERT_EQ(turn.played, 1);
      EXPECT_TRUE(Mates(board, testing::StagedMove(turn.state), red))
          << testing::StagedMove(turn.state);

      const Grid capture = red ? MirrorBoard(take) : take;
      const Turn taking = Choose(StateFor(capture), level, red);
      ASSERT_EQ(taking.played, 1);
      const testing::Move m = testing::StagedMove(taking.state);
      // The staged move is not yet played on the board, so the target point of the original
      // position must still hold the enemy general.
      EXPECT_EQ(capture[m.toFile][m.toRank], red ? kBlackGeneral : kRedGeneral) << m;
    }
}

TEST(ChooseLevelMove, RefusesBothLastPositionsAndResignsWhenNothingElseIsLeft) {
  GameState state = StateFor(ParseBoard(kFreeChariot));
  state.board[9][1] = kBlackChariot;  // takes the red chariot on (9, 3), which could take it
  const testing::Move takeChariot{9, 1, 9, 3};
  // First the control: with histories that match nothing the capture is chosen, so its absence
  // further down can only come from the changed history1.
  const Turn free = Choose(state, Level::kIntermediate, false);
  ASSERT_EQ(free.played, 1);
  EXPECT_EQ(testing::StagedMove(free.state), takeChariot);

  // The capture would repeat history1: another move is chosen, never one into either grid.
  state.history1 = After(state.board, takeChariot);
  for (Level level : kStronger) {
    const Turn turn = Choose(state, level, false);
    ASSERT_EQ(turn.played, 1);
    const testing::Move m = testing::StagedMove(turn.state);
    EXPECT_NE(m, takeChariot);
    EXPECT_FALSE(SamePosition(After(state.board, m), state.history2));
  }

  // A lone black general whose one safe step repeats history1, the other faces the red one.
  GameState cornered =
      StateFor(ParseBoard("...k....."
                          "........."
                          "........."
                          "........."
                          "........."
                          "........."
                          "........."
                          "........."
                          "........."
                          "....K...."));
  // The general on (4, 1) has two steps. (4, 2) gives exactly this history1, and (5, 1) stands on
  // the open file of the red general on (5, 10).
  cornered.history1 = After(cornered.board, {4, 1, 4, 2});
  for (bool red : {false, true}) {
    GameState s = cornered;
    if (red) {
      // All three grids must be turned together; otherwise red's step would no longer reproduce
      // history1 and would not be refused.
      s.board = MirrorBoard(s.board);
      s.history1 = MirrorBoard(s.history1);
      s.history2 = MirrorBoard(s.history2);
    }
    for (Level level : {Level::kNovice, Level::kBeginner, Level::kAdvanced}) {
      const Turn turn = Choose(s, level, red);
      EXPECT_EQ(turn.played, 0) << static_cast<int>(level) << (red ? " red" : " black");
      // A resignation stages nothing, so the histories must not have been shifted.
      EXPECT_EQ(turn.state.history1, s.history1);
    }
  }
}

// The moves a level weighs: the general's taking alone, else the acceptable ones, else all of
// them, for either colour.
TEST(LevelRootMoves, TakingElseAcceptableElseAll) {
  const Grid freeChariot = [] {
    Grid board = ParseBoard(kFreeChariot);
    board[9][1] = kBlackChariot;
    return board;
  }();
  const testing::Move takeChariot{9, 1, 9, 3};
  Grid takeGeneral = ParseBoard(kMateInOne);
  takeGeneral[4][9] = kBlackChariot;
  const Grid cornered = ParseBoard(
      "...k....."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "....K....");
  // An empty grid equals no position that has pieces, so passing it as a history refuses nothing.
  // It also serves below as a board without moves.
  const Grid none{};
  // A list of moves in one order, to compare with the rules' list.
  auto sorted = [](std::vector<testing::Move> v) {
    // The order compares all four coordinates, so two lists with the same moves become equal
    // vectors whatever order they were generated in.
    std::sort(v.begin(), v.end(), [](const testing::Move& a, const testing::Move& b) {
      return std::tie(a.fromFile, a.fromRank, a.toFile, a.toRank) <
             std::tie(b.fromFile, b.fromRank, b.toFile, b.toRank);
    });
    return v;
  };
  auto moves = [&](const MoveList& list) {
    std::vector<testing::Move> v;
    for (int i = 0; i < list.size; ++i)
      v.push_back({list.moves[i].fromFile, list.moves[i].fromRank, list.moves[i].toFile,
                   list.moves[i].toRank});
    return sorted(v);
  };
  for (bool red : {false, true}) {
    SCOPED_TRACE(red ? "red" : "black");
    auto turn = [red](const Grid& board) { return red ? MirrorBoard(board) : board; };
    // The counterpart of turn for a move. For red, (9, 1) to (9, 3) becomes (9, 10) to (9, 8).
    auto turnMove = [red](testing::Move m) {
      return red ? testing::Move{m.fromFile, kRanks + 1 - m.fromRank, m.toFile,
                                 kRanks + 1 - m.toRank}
                 : m;
    };

    const LevelRoot taking = LevelRootMoves(turn(takeGeneral), red, none, none);
    EXPECT_EQ(taking.kind, LevelRoot::kGeneralCapture);
    // The other legal moves of the position must be dropped once the general can be taken.
    ASSERT_EQ(taking.moves.size, 1);
    const std::optional<Move> capture = GeneralCapture(turn(takeGeneral), red);
    ASSERT_TRUE(capture);
    EXPECT_EQ(taking.moves.moves[0], *capture);
    EXPECT_EQ(turn(takeGeneral)[capture->toFile][capture->toRank],
              red ? kBlackGeneral : kRedGeneral);
    EXPECT_FALSE(GeneralCapture(turn(freeChariot), red));

    // The general's step that faces the other is never acceptable; refusing the capture that
    // would repeat history1 leaves the other moves.
    const Grid board = turn(freeChariot);
    // The movement rules alone allow the step from (5, 1) to (4, 1), although it faces the general
    // on (4, 10), so it is in this list and has to be removed by hand. Erasing keeps the rest
    // sorted for the comparison.
    std::vector<testing::Move> rest = sorted(testing::LegalMoves(board, red));
    rest.erase(std::find(rest.begin(), rest.end(), turnMove({5, 1, 4, 1})));
    const LevelRoot fresh = LevelRootMoves(board, red, none, none);
    EXPECT_EQ(fresh.kind, LevelRoot::kAcceptable);
    EXPECT_EQ(moves(fresh.moves), rest);
    const LevelRoot refusing =
        LevelRootMoves(board, red, turn(After(freeChariot, takeChariot)), none);
    EXPECT_EQ(refusing.kind, LevelRoot::kAcceptable);
    // Now two moves are missing from the legal ones: the facing step and the capture that repeats
    // history1.
    rest.erase(std::find(rest.begin(), rest.end(), turnMove(takeChariot)));
    EXPECT_EQ(moves(refusing.moves), rest);

    // Nothing acceptable: every move, as a side that must name one plays.
    const LevelRoot stuck =
        LevelRootMoves(turn(cornered), red, turn(After(cornered, {4, 1, 4, 2})), none);
    EXPECT_EQ(stuck.kind, LevelRoot::kAll);
    // Both steps of the cornered general come back, the refused ones included. ChooseLevelMove
    // resigns in this same position, so the kind is what tells a caller that these moves are a
    // last resort.
    EXPECT_EQ(moves(stuck.moves), sorted(testing::LegalMoves(turn(cornered), red)));
    EXPECT_GT(stuck.moves.size, 0);
    EXPECT_EQ(LevelRootMoves(none, red, none, none).moves.size, 0);
  }
}

// The staged move, the histories and the count as the window expects them, over positions of
// play and both colours, with draws repeatable from the seed.
TEST(ChooseLevelMove, StagesLikeTheComputerMoveAndRepeatsFromTheSeed) {
  std::mt19937 rng(5);
  const auto positions =
      testing::BlackToMovePositions(31, testing::Scaled(8, "positions"), {10, 90, 0.2});
  // Positions come with black to move; turning each one over gives red an equivalent turn.
  for (const Grid& black : positions)
    for (bool red : {false, true}) {
      GameState state = StateFor(red ? MirrorBoard(black) : black);
      testing::SetRandomHistory(state, rng);
      if (red) {
        state.history1 = MirrorBoard(state.history1);
        state.history2 = MirrorBoard(state.history2);
      }
      for (Level level : {Level::kBeginner, Level::kIntermediate}) {
        const Turn a = Choose(state, level, red, 77);
        const Turn b = Choose(state, level, red, 77);
        ASSERT_EQ(a.played, 1) << FormatBoard(state.board);
        const testing::Move m = testing::StagedMove(a.state);
        EXPECT_EQ(m, testing::StagedMove(b.state));
        EXPECT_EQ(a.draws, b.draws);
        // Choosing only stages the move. The board stays as it was, the position after the move
        // goes into history1, and the old history1 moves on to history2.
        EXPECT_EQ(a.state.board, state.board);
        EXPECT_EQ(a.state.plyCount, state.plyCount + 1);
        EXPECT_EQ(a.state.history2, state.history1);
        EXPECT_EQ(a.state.history1, After(state.board, m));
        const auto legal = testing::LegalMoves(state.board, red);
        EXPECT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << m;
        // Compared with the histories from before the call, because the returned ones have already
        // been shifted.
        EXPECT_FALSE(SamePosition(a.state.history1, state.history1));
        EXPECT_FALSE(SamePosition(a.state.history1, state.history2));
      }
    }
}

// 入門 is the four-ply computer: the same move and the same draws; as red, the same on the
// board turned over.
TEST(ChooseLevelMove, NoviceIsTheComputerMoveOnEitherSide) {
  for (const Grid& board :
       testing::BlackToMovePositions(41, testing::Scaled(6, "positions"), {10, 80, 0.0})) {
    const GameState state = StateFor(board);
    GameState direct = state;
    testing::RecordingRandom random(3);
    const int played = ChooseComputerMove(direct, random);
    // Seed 3 matches the generator used for the direct call, without which neither the draws nor a
    // choice that depends on them could be compared.
    const Turn black = Choose(state, Level::kNovice, false, 3);
    EXPECT_EQ(black.played, played);
    EXPECT_EQ(testing::StagedMove(black.state), testing::StagedMove(direct));
    EXPECT_EQ(black.draws, random.Draws());
    EXPECT_EQ(black.state.history1, direct.history1);

    GameState turned = state;
    turned.board = MirrorBoard(board);
    turned.history1 = MirrorBoard(state.history1);
    turned.history2 = MirrorBoard(state.history2);
    const Turn red = Choose(turned, Level::kNovice, true, 3);
    const testing::Move m = testing::StagedMove(direct);
    EXPECT_EQ(testing::StagedMove(red.state), (testing::Move{m.fromFile, kRanks + 1 - m.fromRank,
                                                             m.toFile, kRanks + 1 - m.toRank}));
    EXPECT_EQ(red.state.history1, MirrorBoard(direct.history1));
    EXPECT_EQ(red.state.board, turned.board);
  }
}

TEST(LevelSearch, AStopAlreadyRaisedStillGivesAPlayableMove) {
  for (const Grid& board :
       testing::BlackToMovePositions(51, testing::Scaled(5, "positions"), {10, 80, 0.2})) {
    const GameState state = StateFor(board);
    // The whole chooser must still stage a legal move, even though the search gets no time to
    // finish an iteration.
    const Turn turn = Choose(state, Level::kAdvanced, false, 1, true);
    ASSERT_EQ(turn.played, 1);
    const testing::Move m = testing::StagedMove(turn.state);
    const auto legal = testing::LegalMoves(board, false);
    EXPECT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << m;
    EXPECT_EQ(turn.state.board, board);

    // The search on its own, under the same raised flag: depth 0 means that no iteration was
    // completed, and at most one node may be counted.
    std::atomic<bool> stop{true};
    MoveList root;
    GenerateMoves(board, false, root);
    LevelSearch search(board, false, stop, LevelLimits(Level::kAdvanced, true));
    const SearchResult result = search.Run(root, nullptr);
    EXPECT_EQ(result.depth, 0);
    EXPECT_LE(result.nodes, 1);
  }
}

// A raised stop flag ends a search that would otherwise run without end, and keeps what the
// iterations completed before it found.
TEST(LevelSearch, StopsWhenTheFlagIsRaisedFromAnotherThread) {
  const Grid board = ParseBoard(testing::kStartBoard);
  std::atomic<bool> stop{false};
  MoveList root;
  GenerateMoves(board, true, root);
  SearchLimits unlimited;
  LevelSearch search(board, true, stop, unlimited);
  // Holds the raising thread back until the search has finished depth 3, so the test does not
  // depend on timing.
  std::binary_semaphore underWay{0};
  std::thread raiser([&] {
    underWay.acquire();
    stop = true;
  });
  int reported = 0;
  // Called after each completed iteration, and the depths must arrive as 1, 2, 3 and so on without
  // a gap.
  const SearchResult result = search.Run(root, nullptr, [&](const SearchResult& done) {
    EXPECT_EQ(done.depth, reported + 1);
    reported = done.depth;
    // Released exactly once, as a binary semaphore may not be raised above one. The thread waits
    // for this release, so join returns only if depth 3 is reached.
    if (done.depth == 3) underWay.release();
  });
  raiser.join();
  // Deeper iterations may finish before the search notices the flag, so 3 is a lower bound. The
  // depth must still be that of the last reported iteration, not of the interrupted one.
  EXPECT_GE(result.depth, 3);
  EXPECT_EQ(result.depth, reported);
  bool listed = false;
  for (int i = 0; i < root.size; ++i) listed = listed || root.moves[i] == result.move;
  EXPECT_TRUE(listed);
}

// Keys and piece-square sums kept move by move equal those computed afresh, and taking the
// moves back restores all of it.
TEST(Position, IncrementalKeyAndSumMatchRecomputedOverRandomGames) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    const Grid start = ParseBoard(testing::kStartBoard);
    Position pos(start, true);
    std::vector<std::pair<Move, int>> played;
    for (int ply = 0; ply < 150; ++ply) {
      MoveList list;
      GenerateMoves(pos.Board(), pos.RedToMove(), list);
      // Random moves may take a general, so the game ends here before another move is made from
      // such a position.
      if (list.size == 0 || !pos.HasGeneral(true) || !pos.HasGeneral(false)) break;
      const Move m = list.moves[rng() % list.size];
      // Make returns a value that Unmake needs to restore the position, so it is kept beside its
      // move.
      played.emplace_back(m, pos.Make(m));
      ASSERT_EQ(pos.Key(), ComputeKey(pos.Board(), pos.RedToMove())) << FormatBoard(pos.Board());
      ASSERT_EQ(pos.PieceSquareSum(), PieceSquareSum(pos.Board()));
      ASSERT_EQ(pos.GeneralsFacing(), CheckGenerals(pos.Board()) == kGeneralsFacing);
    }
    // Guards against games so short that the comparisons above would prove little.
    ASSERT_GT(played.size(), 20u);
    // Moves must be taken back in reverse order, as each Unmake expects the position its own Make
    // left.
    while (!played.empty()) {
      pos.Unmake(played.back().first, played.back().second);
      played.pop_back();
    }
    EXPECT_EQ(pos.Board(), start);
    EXPECT_EQ(pos.Key(), ComputeKey(start, true));
    EXPECT_EQ(pos.PieceSquareSum(), PieceSquareSum(start));
  }
  // The side to move is part of the key.
  const Grid start = ParseBoard(testing::kStartBoard);
  EXPECT_NE(ComputeKey(start, true), ComputeKey(start, false));
}

// The evaluation treats both colours alike.
TEST(Evaluate, IsTheSameForTheBoardTurnedOver) {
  for (const Grid& board :
       testing::BlackToMovePositions(61, testing::Scaled(30, "positions"), {1, 120, 0.3})) {
    const Grid turned = MirrorBoard(board);
    // The sum counts the two colours with opposite signs, so swapping them negates it.
    EXPECT_EQ(PieceSquareSum(board), -PieceSquareSum(turned)) << FormatBoard(board);
    // Evaluate, by contrast, must give the same value: black's view of the board equals red's view
    // of the turned one, so the score belongs to the side passed in.
    EXPECT_EQ(Evaluate(board, PieceSquareSum(board), false),
              Evaluate(turned, PieceSquareSum(turned), true))
        << FormatBoard(board);
  }
}

}  // namespace
}  // namespace sorveta
