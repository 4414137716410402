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
             << "), code " << p.code << "} " << SetupProblemText(p);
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

TEST(SetupProblemText, OneLineNamingThePoint) {
  struct Case {
    SetupProblem problem;
    const char* text;
  } const cases[] = {
      {{SetupFault::kNoGeneral, 0, 0, kRedGeneral}, "赤の帥がありません"},
      {{SetupFault::kNoGeneral, 0, 0, kBlackGeneral}, "黒の将がありません"},
      {{SetupFault::kExtraGeneral, 5, 2, kBlackGeneral}, "黒の将が二枚以上あります（五 二段）"},
      {{SetupFault::kGeneralOutsidePalace, 5, 7, kRedGeneral}, "五 七段の帥が九宮の外にあります"},
      {{SetupFault::kAdvisorOffPoint, 4, 2, kBlackAdvisor},
       "四 二段の士は自陣の九宮の斜めの線の上にしか置けません"},
      {{SetupFault::kElephantOffPoint, 3, 5, kRedElephant}, "三 五段の相は相の行けない点にあります"},
      {{SetupFault::kSoldierBehindStart, 1, 8, kRedSoldier},
       "一 八段の兵は自陣の初期位置より後ろにあります"},
      {{SetupFault::kSoldierBehindStart, 3, 3, kBlackSoldier},
       "三 三段の卒は自陣の初期位置より後ろにあります"},
      {{SetupFault::kSoldierBehindStart, 2, 7, kRedSoldier},
       "二 七段の兵は川を渡る前には立てない筋にあります"},
      {{SetupFault::kSoldierBehindStart, 8, 5, kBlackSoldier},
       "八 五段の卒は川を渡る前には立てない筋にあります"},
      {{SetupFault::kTooMany, 3, 1, kRedChariot}, "赤の車が多すぎます（三 一段）"},
      {{SetupFault::kTooMany, 2, 6, kBlackSoldier}, "黒の卒が多すぎます（二 六段）"},
      {{SetupFault::kGeneralsFacing, 5, 1, kBlackGeneral}, "帥と将が向かい合っています（五筋）"},
      {{SetupFault::kSideNotToMoveInCheck, 5, 1, kBlackGeneral},
       "手番でない黒の将が取られる状態です（五 一段）"},
      {{SetupFault::kSideNotToMoveInCheck, 6, 10, kRedGeneral},
       "手番でない赤の帥が取られる状態です（六 十段）"},
  };
  for (const Case& c : cases) EXPECT_EQ(SetupProblemText(c.problem), c.text);
}

}  // namespace
}  // namespace sorveta
