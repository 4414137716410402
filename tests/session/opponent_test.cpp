// The opponent on its own, at a level: 入門 answers at once with the move the game's computer has
// always chosen, a stronger level later on this thread, and a question dropped is never answered.
#include "session/opponent.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "engine/computer_move.h"
#include "record/game_record.h"
#include "rules/legality.h"

namespace sorveta {
namespace {

// The start position with red's soldier already moved from 3,7 to 3,6. The move is set on the
// board and not listed, so blackFirst is what gives black the turn. The two empty boards in the
// history match no position of a game, so no reply counts as a repetition.
EnginePosition BlackToMoveAtTheStart() {
  EnginePosition position;
  PlaceStartPosition(position.start, Handicap::kNone);
  position.start[3][6] = kRedSoldier;
  position.start[3][7] = kEmpty;
  position.blackFirst = true;
  position.history = std::array<Grid, 2>{};
  return position;
}

// The answer arrives through this thread's event loop, so waiting has to run it. Each pass waits
// at most 50 ms, so the condition and the one-minute limit are looked at even when no event comes.
bool RunUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(60000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

TEST(Opponent, TheNoviceAnswersAtOnceAsTheComputerChooses) {
  ClockRandom random;
  random.Seed(21);
  Opponent opponent(random, [](const std::string& m) { ADD_FAILURE() << m; });
  int answers = 0;
  std::optional<Move> chosen;
  opponent.Ask(BlackToMoveAtTheStart(), [&](const std::optional<Move>& m) {
    ++answers;
    chosen = m;
  });
  // No events have run since Ask, so the answer must have come inside the call.
  ASSERT_EQ(answers, 1);
  EXPECT_FALSE(opponent.Busy());

  // A second source with the same seed gives the same draws, so the direct choice can be compared
  // move for move.
  ClockRandom same;
  same.Seed(21);
  GameState state;
  state.board = BlackToMoveAtTheStart().start;
  ASSERT_EQ(ChooseComputerMove(state, same), 1);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, (Move{state.compFromFile, state.compFromRank, state.compToFile,
                               state.compToRank}));
}

TEST(Opponent, AStrongerLevelAnswersLaterAndAQuestionDroppedIsNeverAnswered) {
  ClockRandom random;
  random.Seed(5);
  Opponent opponent(random, [](const std::string& m) { ADD_FAILURE() << m; });
  opponent.SetLevel(Level::kBeginner);
  int dropped = 0;
  opponent.Ask(BlackToMoveAtTheStart(), [&](const std::optional<Move>&) { ++dropped; });
  EXPECT_TRUE(opponent.Busy());
  opponent.Stop();
  EXPECT_FALSE(opponent.Busy());

  std::optional<Move> chosen;
  bool answered = false;
  opponent.Ask(BlackToMoveAtTheStart(), [&](const std::optional<Move>& m) {
    answered = true;
    chosen = m;
  });
  // The loop has not run yet, so an answer here would have come from inside Ask.
  EXPECT_FALSE(answered);
  ASSERT_TRUE(RunUntil([&] { return answered; }));
  // Checked only after the loop has delivered the second answer, giving a late first one the
  // chance to show itself.
  EXPECT_EQ(dropped, 0);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_TRUE(IsLegalMove(BlackToMoveAtTheStart().start, *chosen, false));
}

}  // namespace
}  // namespace sorveta
