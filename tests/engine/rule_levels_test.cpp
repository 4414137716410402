#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/level_search.h"
#include "rules/official_rules.h"
#include "tests/engine/scripted_random.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

using testing::ParseBoard;

constexpr Level kLevels[] = {Level::kNovice, Level::kBeginner, Level::kIntermediate,
                             Level::kAdvanced};
constexpr Level kStronger[] = {Level::kBeginner, Level::kIntermediate, Level::kAdvanced};

Move M(int fromFile, int fromRank, int toFile, int toRank) {
  return {static_cast<std::int8_t>(fromFile), static_cast<std::int8_t>(fromRank),
          static_cast<std::int8_t>(toFile), static_cast<std::int8_t>(toRank)};
}

Move Staged(const GameState& s) {
  return M(s.compFromFile, s.compFromRank, s.compToFile, s.compToRank);
}

Move TurnedOver(Move m) {
  m.fromRank = static_cast<std::int8_t>(kRanks + 1 - m.fromRank);
  m.toRank = static_cast<std::int8_t>(kRanks + 1 - m.toRank);
  return m;
}

// The state after the game's moves, with the level's memory of its last two positions unlike
// any of them (as after a take-back), so that only the rules keep it from repeating.
GameState StateAfter(const RuleGame& game) {
  GameState state;
  state.board = game.start;
  for (const Move& m : game.moves) PlayMove(state.board, m);
  state.history1[1][1] = kBlackGeneral;
  state.history2[2][2] = kBlackGeneral;
  state.plyCount = static_cast<int>(game.moves.size());
  return state;
}

struct Choice {
  int played = 0;
  Move move;
};

Choice ChooseUnderRules(GameState state, Level level, bool red, const RuleGame& game,
                        unsigned seed = 1) {
  testing::RecordingRandom random(seed);
  const std::atomic<bool> stop{false};
  SearchLimits limits = LevelLimits(level, false);
  limits.playsRed = red;
  Choice choice;
  choice.played = ChooseRuleMove(state, random, level, stop, limits, game);
  choice.move = Staged(state);
  return choice;
}

Choice ChooseByDefault(GameState state, Level level, bool red, unsigned seed = 1) {
  testing::RecordingRandom random(seed);
  const std::atomic<bool> stop{false};
  SearchLimits limits = LevelLimits(level, false);
  limits.playsRed = red;
  Choice choice;
  choice.played = ChooseLevelMove(state, random, level, stop, limits);
  choice.move = Staged(state);
  return choice;
}

// Black is in check from the chariot on file 4, and the one move the rules allow is taking it:
// the general's steps stay in check (file 4) or walk into the other chariot's file.
constexpr const char* kOneEscape =
    "...k....."
    "........."
    "........."
    "........."
    "........."
    "r..R....."
    "....R...."
    "........."
    "........."
    ".....K...";
const Move kTheEscape = M(1, 6, 4, 6);

// The only move the rules allow is one the level's dislike of going back refuses: the position
// after it is the one its move before last made. Without the rules every level then plays a
// move that leaves its general to be taken.
TEST(ChooseRuleMove, EveryLevelPlaysOnlyWhatTheRulesAllowOnEitherSide) {
  const Grid board = ParseBoard(kOneEscape);
  for (const Level level : kLevels) {
    for (const bool red : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(level)) + (red ? " red" : " black"));
      GameState state;
      state.board = red ? MirrorBoard(board) : board;
      state.history2 = After(state.board, red ? TurnedOver(kTheEscape) : kTheEscape);
      state.history1[1][1] = red ? kBlackGeneral : kRedGeneral;  // unlike any position here
      state.plyCount = 6;
      const RuleGame game{state.board, !red, {}};
      const Move escape = red ? TurnedOver(kTheEscape) : kTheEscape;

      const Choice plain = ChooseByDefault(state, level, red);
      ASSERT_EQ(plain.played, 1);
      EXPECT_FALSE(IsLegalUnderRules(state.board, plain.move, red));

      const Choice ruled = ChooseUnderRules(state, level, red, game);
      ASSERT_EQ(ruled.played, 1);
      EXPECT_EQ(ruled.move, escape);
    }
  }
}

TEST(LevelRootMoves, UnderTheRulesWeighsOnlyTheirMoves) {
  const Grid board = ParseBoard(kOneEscape);
  const Grid unlike = ParseBoard("....k....\n" + std::string(81, '.'));
  const LevelRoot root = LevelRootMoves(board, false, unlike, unlike, RuleSet::kAsian);
  ASSERT_EQ(root.moves.size, 1);
  EXPECT_EQ(root.moves.moves[0], kTheEscape);
  EXPECT_EQ(root.kind, LevelRoot::kAcceptable);
  EXPECT_GT(LevelRootMoves(board, false, unlike, unlike, RuleSet::kTakeTheGeneral).moves.size, 1);
  // Refused for going back, the one move is still all there is to weigh.
  const Grid back = After(board, kTheEscape);
  const LevelRoot refused = LevelRootMoves(board, false, unlike, back, RuleSet::kAsian);
  ASSERT_EQ(refused.moves.size, 1);
  EXPECT_EQ(refused.kind, LevelRoot::kAll);
}

// Where the rules allow 入門's own choice it is kept, from the same draws.
TEST(ChooseRuleMove, NoviceKeepsItsOwnChoice) {
  GameState state;
  state.board = ParseBoard(testing::kStartBoard);
  for (const bool red : {false, true}) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      testing::RecordingRandom plainDraws(seed), ruledDraws(seed);
      const std::atomic<bool> stop{false};
      SearchLimits limits = LevelLimits(Level::kNovice, false);
      limits.playsRed = red;
      GameState plain = state, ruled = state;
      ASSERT_EQ(ChooseLevelMove(plain, plainDraws, Level::kNovice, stop, limits), 1);
      ASSERT_EQ(ChooseRuleMove(ruled, ruledDraws, Level::kNovice, stop, limits,
                               RuleGame{state.board, !red, {}}),
                1);
      EXPECT_EQ(Staged(ruled), Staged(plain));
      EXPECT_EQ(ruled.history1, plain.history1);
      EXPECT_EQ(ruled.plyCount, plain.plyCount);
      EXPECT_EQ(ruledDraws.Draws(), plainDraws.Draws());
    }
  }
}

TEST(JudgeRootMove, TellsAWinADrawAndPlayGoingOn) {
  // Red mates with the chariot to (9, 1): the other chariot holds rank 2, the general file 4.
  const Grid mate = ParseBoard(
      "....k...."
      "R........"
      "........."
      "........."
      "........R"
      "........."
      "........."
      "........."
      "........."
      "...K.....");
  // Black's general takes red's last soldier: nothing on the board can mate any more.
  const Grid bare = ParseBoard(
      "....k...."
      "....P...."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "...K.....");
  struct Case {
    Grid start;
    bool blackFirst;
    Move move;
    RuleVerdict verdict;
  };
  const Case cases[] = {
      {mate, false, M(9, 5, 9, 1), RuleVerdict::kWins},
      {mate, false, M(9, 5, 9, 4), RuleVerdict::kPlaysOn},
      {bare, true, M(5, 1, 5, 2), RuleVerdict::kDraws},
      {bare, true, M(5, 1, 6, 1), RuleVerdict::kPlaysOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.move.toFile) + "," + std::to_string(c.move.toRank));
    ASSERT_TRUE(IsLegalUnderRules(c.start, c.move, !c.blackFirst));
    EXPECT_EQ(JudgeRootMove(RuleGame{c.start, c.blackFirst, {}}, c.move), c.verdict);
  }
}

// The game from `start` with the moves given as (from file, from rank, to file, to rank).
RuleGame GameOf(const char* start, bool blackFirst, const std::vector<Move>& moves) {
  return {ParseBoard(start), blackFirst, moves};
}

// Red's chariot checks from rank 1 and rank 2 in turn while black's general steps between
// them; black, far ahead, threatens red's general. The next check brings the position back a
// third time with red checking at every move.
RuleGame PerpetualCheckGame() {
  return GameOf(
      "........."
      "...k....R"
      "........."
      "........."
      "........."
      "........."
      "r........"
      ".rh......"
      "........."
      ".....K...",
      true,
      {M(4, 2, 4, 1), M(9, 2, 9, 1), M(4, 1, 4, 2), M(9, 1, 9, 2), M(4, 2, 4, 1), M(9, 2, 9, 1),
       M(4, 1, 4, 2)});
}
const Move kPerpetualCheck = M(9, 1, 9, 2);

TEST(ChooseRuleMove, NeverLosesByAPerpetualWhileAnotherMoveExists) {
  const RuleGame game = PerpetualCheckGame();
  ASSERT_EQ(JudgeRootMove(game, kPerpetualCheck), RuleVerdict::kLoses);
  const GameState state = StateAfter(game);
  ASSERT_TRUE(game.RedToMove());
  for (const Level level : kStronger) {
    SCOPED_TRACE(static_cast<int>(level));
    EXPECT_EQ(ChooseByDefault(state, level, true).move, kPerpetualCheck);
    const Choice choice = ChooseUnderRules(state, level, true, game);
    ASSERT_EQ(choice.played, 1);
    EXPECT_NE(choice.move, kPerpetualCheck);
    EXPECT_TRUE(IsLegalUnderRules(state.board, choice.move, true));
  }
}

// Both chariots go back and forth on their own lines, attacking nothing; black's next move
// brings the position back a third time: a draw. The ranks given hold the generals and
// the side ahead's pieces.
RuleGame ShuffleGame(const char* rank1, const char* rank10) {
  const std::string board = std::string(rank1) +
                            "........r"
                            "........."
                            "........."
                            "........."
                            "........."
                            "........."
                            "........."
                            "........." +
                            rank10;
  RuleGame game{ParseBoard(board), false, {}};
  for (int k = 0; k < 2; ++k) {
    game.moves.push_back(M(1, 10, 1, 9));
    game.moves.push_back(M(9, 2, 9, 1));
    game.moves.push_back(M(1, 9, 1, 10));
    if (k == 0) game.moves.push_back(M(9, 1, 9, 2));
  }
  return game;
}
const Move kRepeats = M(9, 1, 9, 2);

TEST(ChooseRuleMove, TakesARepetitionDrawOnlyWhenBehind) {
  const RuleGame behind = ShuffleGame(".....k...", "R..K..HH.");
  const RuleGame ahead = ShuffleGame("..h..kh..", "R..K.....");
  for (const RuleGame* game : {&behind, &ahead})
    ASSERT_EQ(JudgeRootMove(*game, kRepeats), RuleVerdict::kDraws);
  for (const Level level : kStronger) {
    SCOPED_TRACE(static_cast<int>(level));
    ASSERT_FALSE(behind.RedToMove());
    EXPECT_EQ(ChooseUnderRules(StateAfter(behind), level, false, behind).move, kRepeats);
    const Choice played = ChooseUnderRules(StateAfter(ahead), level, false, ahead);
    EXPECT_NE(played.move, kRepeats);
    EXPECT_EQ(JudgeRootMove(ahead, played.move), RuleVerdict::kPlaysOn);
  }
}

// The judgement a draw offer is answered by: its sign follows who stands better, for either
// side to move, and a side without a move has lost.
const std::atomic<bool> kNoStop{false};

TEST(LevelJudgement, IsForTheSideToMove) {
  // Red has a chariot more.
  const Grid redAhead = ParseBoard(
      "...k....."
      "........."
      "........."
      "........."
      "........."
      "........."
      "..R......"
      "........."
      "........."
      ".....K...");
  for (const Level level : kLevels) {
    SCOPED_TRACE(static_cast<int>(level));
    EXPECT_GT(LevelJudgement(redAhead, true, level, kNoStop), 300);
    EXPECT_LT(LevelJudgement(redAhead, false, level, kNoStop), -300);
    EXPECT_GT(LevelJudgement(MirrorBoard(redAhead), false, level, kNoStop), 300);
  }
  // Mated: black's general is in check on rank 1, and rank 2 is held too.
  const Grid mated = ParseBoard(
      "R...k...."
      "R........"
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "........."
      "...K.....");
  EXPECT_EQ(LevelJudgement(mated, false, Level::kAdvanced, kNoStop), -kMateScore);
}

}  // namespace
}  // namespace sorveta
