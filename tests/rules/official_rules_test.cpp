#include "rules/official_rules.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "record/fen.h"
#include "record/uci.h"
#include "rules/legality.h"

namespace sorveta {
namespace {

struct Game {
  Grid start{};
  bool blackFirst = false;
  std::vector<Move> moves;
};

// A start as FEN (its form only: some starts hold points play never reaches) and moves in UCI
// with ranks 1..10, as ffish takes them.
Game ReadGame(const std::string& fen, const std::string& moves) {
  Game game;
  const std::optional<FenPosition> position = ParseFen(fen);
  EXPECT_TRUE(position.has_value()) << fen;
  if (!position) return game;
  game.start = position->board;
  game.blackFirst = position->blackToMove;
  std::istringstream in(moves);
  for (std::string word; in >> word;) {
    const std::optional<Move> m = ReadUciMove(word, 1);
    EXPECT_TRUE(m.has_value()) << word;
    if (m) game.moves.push_back(*m);
  }
  return game;
}

struct RuleCase {
  const char* name;
  const char* fen;
  const char* moves;
  GameResult result;
  EndReason reason;
};

// The kinds of case the Asian rules give as examples, each checked with ffish's xiangqi: the game
// ends at its last half-move with this verdict, and not one half-move earlier.
TEST(OfficialRules, ExamplesEndAsTheRulesSay) {
  const RuleCase cases[] = {
      {"a chariot checks on every move: it loses", "4k4/9/9/9/9/R7p/9/9/9/3K5 w - - 0 1",
       "a5a10 e10e9 a10a9 e9e10 a9a10 e10e9 a10a9 e9e10 a9a10", GameResult::kBlackWins,
       EndReason::kPerpetualCheck},
      {"a horse chases a cannon without protection",
       "2ba5/9/4bk1c1/4P2P1/3P1N2p/9/4c4/3AK4/9/2B1RA3 b - - 0 1",
       "e4e5 f6g4 e5e4 g4f6 e4e5 f6g4 e5e4 g4f6", GameResult::kBlackWins,
       EndReason::kPerpetualChase},
      {"a horse chases a protected chariot: that counts",
       "5k3/9/9/3p2p2/6r2/9/2N6/9/4K4/9 w - - 0 1", "c4e5 g6d6 e5c4 d6g6 c4e5 g6d6 e5c4 d6g6",
       GameResult::kBlackWins, EndReason::kPerpetualChase},
      {"a chariot attacks a protected horse: no chase, a draw",
       "2b2k3/9/4n4/2n6/9/9/9/1R7/4K4/9 w - - 0 1", "b3c3 c7a8 c3a3 a8c7 a3c3 c7a8 c3a3 a8c7 a3c3",
       GameResult::kDraw, EndReason::kRepetition},
      {"horses out and back from the start: a draw",
       "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1",
       "h1g3 h10g8 g3h1 g8h10 h1g3 h10g8 g3h1 g8h10", GameResult::kDraw, EndReason::kRepetition},
      {"the general takes the last soldier: bare material",
       "3ak4/4P4/9/9/9/9/9/9/4A4/3K5 b - - 0 1", "e10e9", GameResult::kDraw,
       EndReason::kBareMaterial},
      {"two chariots mate", "4k4/R8/9/9/9/9/p8/9/9/1R1K5 w - - 0 1", "b1b10", GameResult::kRedWins,
       EndReason::kCheckmate},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Game game = ReadGame(c.fen, c.moves);
    const RuleJudgement judged = JudgeGame(game.start, game.blackFirst, game.moves);
    EXPECT_EQ(judged.end, (GameEnd{c.result, c.reason}));
    game.moves.pop_back();
    EXPECT_FALSE(JudgeGame(game.start, game.blackFirst, game.moves).end.Over());
  }
}

// No move left loses even out of check (困毙); the start itself is judged.
TEST(OfficialRules, StalemateLoses) {
  const Game game = ReadGame("4k4/9/4P4/9/9/9/9/9/9/3RKR3 b - - 0 1", "");
  EXPECT_FALSE(InCheck(game.start, false));
  EXPECT_FALSE(HasRuleLegalMove(game.start, false));
  EXPECT_EQ(JudgeGame(game.start, game.blackFirst, {}).end,
            (GameEnd{GameResult::kRedWins, EndReason::kStalemate}));
}

// Before the third time: the count and who checked or chased, the warning the player is given.
TEST(OfficialRules, SecondOccurrenceWarnsOfThePerpetualSide) {
  const struct {
    const char* fen;
    const char* moves;
    bool redChecking, redChasing;
  } cases[] = {
      {"4k4/9/9/9/9/R7p/9/9/9/3K5 w - - 0 1", "a5a10 e10e9 a10a9 e9e10 a9a10", true, false},
      {"5k3/9/9/3p2p2/6r2/9/2N6/9/4K4/9 w - - 0 1", "c4e5 g6d6 e5c4 d6g6", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moves);
    const Game game = ReadGame(c.fen, c.moves);
    const RuleJudgement judged = JudgeGame(game.start, game.blackFirst, game.moves);
    EXPECT_FALSE(judged.end.Over());
    EXPECT_EQ(judged.occurrences, 2);
    EXPECT_EQ(judged.redChecking, c.redChecking);
    EXPECT_EQ(judged.redChasing, c.redChasing);
    EXPECT_FALSE(judged.blackChecking);
    EXPECT_FALSE(judged.blackChasing);
    EXPECT_EQ(judged.quietHalfMoves, static_cast<int>(game.moves.size()));
  }
}

// Two chariots touring their ranks with periods 9 and 8 never repeat within 100 half-moves: the
// 100th without a capture draws; a capture starts the count again.
TEST(OfficialRules, HundredQuietHalfMovesDraw) {
  Game game = ReadGame("4k4/4a4/9/r8/9/9/R8/9/4A4/4K4 w - - 0 1", "");
  for (int ply = 0; ply < 100; ++ply) {
    const int step = ply / 2;
    game.moves.push_back(ply % 2 == 0 ? Move{1 + step % 9, 7, 1 + (step + 1) % 9, 7}
                                      : Move{1 + step % 8, 4, 1 + (step + 1) % 8, 4});
    const RuleJudgement judged = JudgeGame(game.start, game.blackFirst, game.moves);
    ASSERT_EQ(judged.quietHalfMoves, ply + 1);
    ASSERT_EQ(judged.occurrences, 1);
    ASSERT_EQ(judged.end.Over(), ply == 99) << ply;
  }
  EXPECT_EQ(JudgeGame(game.start, game.blackFirst, game.moves).end,
            (GameEnd{GameResult::kDraw, EndReason::kMoveLimit}));
}

// Legal moves keep one's general safe and the generals apart.
TEST(OfficialRules, MovesThatExposeTheGeneralAreNotLegal) {
  // Red's chariot on e3 stands between the generals; black's chariot pins red's horse on d2.
  const Game game = ReadGame("4k4/9/9/9/9/9/9/4R4/r2NK4/9 w - - 0 1", "");
  EXPECT_FALSE(IsLegalUnderRules(game.start, Move{5, 8, 1, 8}, true));  // e3 to a3: facing
  EXPECT_TRUE(IsLegalUnderRules(game.start, Move{5, 8, 5, 6}, true));   // along the file
  EXPECT_FALSE(IsLegalUnderRules(game.start, Move{4, 9, 3, 7}, true));  // the pinned horse
  EXPECT_TRUE(IsLegalMove(game.start, Move{4, 9, 3, 7}, true));
  for (const Move& m : RuleLegalMoves(game.start, true))
    EXPECT_FALSE(InCheck(After(game.start, m), true));
}

}  // namespace
}  // namespace sorveta
