#include "rules/position_setup.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/threat.h"
#include "rules/game_state.h"
#include "rules/position_checks.h"
#include "tests/rules/random_playouts.h"
#include "tests/support/board_text.h"
#include "tests/support/setup_positions.h"

namespace sorveta {

std::ostream& operator<<(std::ostream& out, const SetupProblem& p) {
  return out << "{fault " << static_cast<int>(p.fault) << ", (" << p.file << ", " << p.rank
             << "), code " << p.code << "}";
}

namespace {

using testing::FormatBoard;
using testing::Mirrored;
using testing::PlayoutPositions;
using testing::SetupBoard;

TEST(CheckSetup, PlayablePositionsPass) {
  for (const testing::ValidSetup& c : testing::kValidSetups) {
    const Grid board = SetupBoard(c.board);
    EXPECT_EQ(CheckSetup(board, c.blackToMove), std::nullopt) << c.why << "\n"
                                                              << FormatBoard(board);
  }
  for (Handicap handicap : {Handicap::kNone, Handicap::kLeftChariot, Handicap::kBothChariots}) {
    Grid board{};
    PlaceStartPosition(board, handicap);
    EXPECT_EQ(CheckSetup(board, false), std::nullopt) << static_cast<int>(handicap);
    EXPECT_EQ(CheckSetup(board, true), std::nullopt) << static_cast<int>(handicap);
  }
}

TEST(CheckSetup, NamesTheFirstFaultAndItsPoint) {
  for (const testing::InvalidSetup& c : testing::kInvalidSetups) {
    const Grid board = SetupBoard(c.board);
    EXPECT_EQ(CheckSetup(board, c.blackToMove), c.expected) << c.why << "\n"
                                                            << FormatBoard(board);
  }
}

// Every position a game reaches is well placed, so its only possible fault is the side that just
// moved leaving its general to be taken; the threat finder, a separate statement of the attacks,
// must agree on when that is, for a red general directly and for a black one on the board turned
// over.
TEST(CheckSetup, PlayedPositionsFailOnlyWhenTheThreatFinderSeesTheGeneralTaken) {
  int threatened = 0;
  for (const Grid& board : PlayoutPositions()) {
    if (CheckGenerals(board) != kPlayOn) continue;
    const bool taken = RedGeneralThreatened(board);
    threatened += taken;
    for (const auto& [position, blackToMove] : {std::pair{board, true},
                                                std::pair{Mirrored(board), false}}) {
      const std::optional<SetupProblem> problem = CheckSetup(position, blackToMove);
      if (taken) {
        ASSERT_TRUE(problem.has_value()) << FormatBoard(position);
        EXPECT_EQ(problem->fault, SetupFault::kSideNotToMoveInCheck) << FormatBoard(position);
      } else {
        EXPECT_EQ(problem, std::nullopt) << FormatBoard(position);
      }
    }
    // With the other side to move only black's general could be named.
    const std::optional<SetupProblem> other = CheckSetup(board, false);
    if (other) {
      EXPECT_EQ(other->code, kBlackGeneral) << FormatBoard(board);
    }
  }
  EXPECT_GT(threatened, 0) << "the playouts never left a general to be taken";
}

}  // namespace
}  // namespace sorveta
