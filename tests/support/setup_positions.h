/*
 * Turns short texts such as "k@5,1 R@5,5 K@4,10" into boards and holds two tables of such texts:
 * positions a set-up check should accept, and positions it should refuse together with the problem
 * it should report. The tables keep text and the side to move; a Grid exists once a test hands an
 * entry's text to SetupBoard, which throws on an unknown letter or a point off the board. Black's
 * home is at rank 1 and red's at rank 10, with the river between ranks 5 and 6.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/position_setup.h"
#include "tests/support/board_text.h"

// Hand-set positions, shared by the set-up checks' own tests and the cross-check against
// Fairy-Stockfish, so both read the same boards.
namespace sorveta::testing {

// A board from blank-separated words: "start" places the start position, "R@5,7" puts a red
// chariot on file 5 rank 7 (letters as in board_text.h), ".@1,10" empties a point.
inline Grid SetupBoard(std::string_view words) {
  // A letter's place here is its piece type, so the order must match the piece codes: '.' at 0 is
  // the empty point, 'K' at 1 the general, 'R' at 5 the chariot.
  constexpr std::string_view kLetters = ".KAEHRCP";
  Grid board{};
  while (!words.empty()) {
    const std::size_t start = words.find_first_not_of(' ');
    // Nothing but blanks is left, as after a trailing space; remove_prefix must not be given npos.
    if (start == std::string_view::npos) break;
    words.remove_prefix(start);
    // For the last word find gives npos and substr takes the rest of the text. The word stays
    // readable after the next line, since both views look at the caller's characters.
    const std::string_view word = words.substr(0, words.find(' '));
    words.remove_prefix(word.size());
    // Replaces the whole board, so "start" belongs first: pieces placed by earlier words are lost,
    // while later words alter the start position.
    if (word == "start") {
      board = ParseBoard(kStartBoard);
      continue;
    }
    const std::size_t comma = word.find(',');
    // The shortest word, "R@5,7", has five characters. The comma has to be known before the file
    // is cut out: here it is at index 3, so 3 - 2 = 1 digit is taken from index 2.
    if (word.size() < 5 || word[1] != '@' || comma == std::string_view::npos)
      throw std::invalid_argument("bad set-up word " + std::string(word));
    const bool black = word[0] >= 'a' && word[0] <= 'z';
    // Black's small letters are folded to capitals for the search, so 'r' and 'R' both give type 5
    // and only the flag tells the sides apart.
    const std::size_t type = kLetters.find(black ? static_cast<char>(word[0] - 'a' + 'A') : word[0]);
    const int file = std::stoi(std::string(word.substr(2, comma - 2)));
    const int rank = std::stoi(std::string(word.substr(comma + 1)));
    // Stands before the write, which uses type and point unchecked. Text without digits has
    // already thrown in std::stoi.
    if (type == std::string_view::npos || !OnBoard(file, rank))
      throw std::invalid_argument("bad set-up word " + std::string(word));
    // A later word wins on the same point, which is how ".@1,10" takes a chariot off the start
    // position. 'R' stores 5 and 'r' 5 + kBlackOffset; '.' stores kEmpty without an offset.
    board[file][rank] = type == 0 ? kEmpty : static_cast<int>(type) + (black ? kBlackOffset : 0);
  }
  return board;
}

struct ValidSetup {
  std::string_view board;
  // Part of the case: "k@5,1 R@5,5 K@4,10" is valid with black to move, but stands in
  // kInvalidSetups with red to move, because black's general would then be open to capture.
  bool blackToMove;
  std::string_view why;
};

// Mostly near misses of a fault. In "k@4,1 p@5,10 K@5,9", for example, the black soldier touches
// the red general but advances towards higher ranks, so from rank 10 it cannot take on rank 9.
inline constexpr ValidSetup kValidSetups[] = {
    {"start", false, "the start position"},
    {"start", true, "the start position with black to begin"},
    {"start .@1,10", false, "a chariot given as handicap"},
    {"start .@1,10 .@9,10", true, "both chariots given, black to move"},
    {"k@4,1 K@5,10", false, "two bare generals on different files"},
    {"k@6,3 K@4,8", true, "two bare generals on the palaces' front corners"},
    {"k@5,1 R@5,5 K@5,10", true, "a chariot between the generals"},
    {"k@5,1 R@5,5 K@4,10", true, "black to move may stand in check"},
    {"k@6,2 a@5,2 a@4,1 e@5,3 e@7,5 p@4,6 p@1,5 c@9,9 "
     "K@4,8 A@5,9 A@6,10 E@1,8 E@3,6 P@2,5 P@9,6 H@8,3 R@2,1",
     true, "advisors, elephants and soldiers on every kind of allowed point"},
    {"k@4,1 h@3,9 H@4,9 K@5,10", true, "the horse's leg is blocked, so the general is safe"},
    {"k@4,1 p@5,10 K@5,9", true, "a soldier never moves backwards"},
    {"k@4,1 c@5,3 K@5,9", true, "a cannon with nothing to jump over does not attack"},
};

struct InvalidSetup {
  std::string_view board;
  bool blackToMove;
  // The one problem to report, even where the board has several: fault, file, rank and piece code.
  // A missing general has no point, so file and rank are then 0.
  SetupProblem expected;
  std::string_view why;
};

// The entries also fix which problem comes first: a surplus general before a misplaced piece, and
// a misplaced piece before too many of a kind. Reading order goes rank by rank from rank 1, files
// ascending. With "start R@3,1" the red chariots are read at 3,1, then 1,10, then 9,10, so the
// third, 9,10, is named although 3,1 was the one added. For facing generals the one named belongs
// to the side not to move.
inline constexpr InvalidSetup kInvalidSetups[] = {
    {"start .@5,10", false, {SetupFault::kNoGeneral, 0, 0, kRedGeneral}, "red general gone"},
    {"start .@5,1", false, {SetupFault::kNoGeneral, 0, 0, kBlackGeneral}, "black general gone"},
    {"start .@5,1 .@5,10", false, {SetupFault::kNoGeneral, 0, 0, kRedGeneral},
     "with both gone red's is named first"},
    {"k@5,1 k@4,2 K@6,10", false, {SetupFault::kExtraGeneral, 4, 2, kBlackGeneral},
     "the second black general in reading order"},
    {"k@5,1 K@5,8 K@6,10 k@4,10", false, {SetupFault::kExtraGeneral, 6, 10, kRedGeneral},
     "both sides have two: red's second is named, though black's lies later"},
    {"k@4,1 K@5,7", false, {SetupFault::kGeneralOutsidePalace, 5, 7, kRedGeneral},
     "a step in front of the red palace"},
    {"k@5,2 K@6,3", false, {SetupFault::kGeneralOutsidePalace, 6, 3, kRedGeneral},
     "red general in black's palace"},
    {"k@3,1 K@5,10", false, {SetupFault::kGeneralOutsidePalace, 3, 1, kBlackGeneral},
     "beside black's palace"},
    {"k@4,1 A@5,8 K@5,10", false, {SetupFault::kAdvisorOffPoint, 5, 8, kRedAdvisor},
     "in the palace but on a point off its diagonals"},
    {"k@5,1 K@5,9 A@5,2", false, {SetupFault::kAdvisorOffPoint, 5, 2, kRedAdvisor},
     "on black's palace centre"},
    {"k@5,1 a@4,2 K@5,9", false, {SetupFault::kAdvisorOffPoint, 4, 2, kBlackAdvisor},
     "black advisor on an edge point of its palace"},
    {"k@5,1 K@5,9 E@3,5", false, {SetupFault::kElephantOffPoint, 3, 5, kRedElephant},
     "black's elephant point across the river"},
    {"k@5,1 K@5,9 E@4,9", false, {SetupFault::kElephantOffPoint, 4, 9, kRedElephant},
     "not an elephant point at all"},
    {"k@5,1 e@5,8 K@5,9", false, {SetupFault::kElephantOffPoint, 5, 8, kBlackElephant},
     "black elephant on red's centre point"},
    {"k@5,1 K@4,10 P@1,8", false, {SetupFault::kSoldierBehindStart, 1, 8, kRedSoldier},
     "red soldier behind its start rank"},
    {"k@5,1 K@4,10 P@2,7", false, {SetupFault::kSoldierBehindStart, 2, 7, kRedSoldier},
     "red soldier on its start rank between two start files"},
    {"k@5,1 K@4,10 P@4,6", false, {SetupFault::kSoldierBehindStart, 4, 6, kRedSoldier},
     "red soldier one step on, off its file, not yet across"},
    {"k@5,1 p@3,3 K@4,10", false, {SetupFault::kSoldierBehindStart, 3, 3, kBlackSoldier},
     "black soldier behind its start rank"},
    {"k@5,1 p@8,5 K@4,10", false, {SetupFault::kSoldierBehindStart, 8, 5, kBlackSoldier},
     "black soldier on its own side off its files"},
    {"k@4,1 A@5,2 K@5,7", false, {SetupFault::kAdvisorOffPoint, 5, 2, kRedAdvisor},
     "placement is read in reading order, whatever the kind: the advisor comes first"},
    {"k@2,1 a@5,1 K@5,10", false, {SetupFault::kGeneralOutsidePalace, 2, 1, kBlackGeneral},
     "placement in reading order: here the general comes first"},
    {"k@4,1 K@6,10 E@2,9 E@3,10 E@7,10 E@5,8", false,
     {SetupFault::kElephantOffPoint, 2, 9, kRedElephant},
     "a piece off its point is named before there being too many"},
    {"start R@3,1", false, {SetupFault::kTooMany, 9, 10, kRedChariot},
     "a third red chariot: the last of the three in reading order is named"},
    {"start p@2,6 p@3,6", false, {SetupFault::kTooMany, 2, 6, kBlackSoldier},
     "the sixth and seventh black soldiers: the sixth is named"},
    {"start H@6,6", true, {SetupFault::kTooMany, 8, 10, kRedHorse},
     "a third red horse"},
    {"k@5,1 K@5,10", false, {SetupFault::kGeneralsFacing, 5, 1, kBlackGeneral},
     "facing with red to move: black's general is the one exposed"},
    {"k@4,3 K@4,8", true, {SetupFault::kGeneralsFacing, 4, 8, kRedGeneral},
     "facing across the board with black to move"},
    {"k@5,1 R@5,5 K@4,10", false, {SetupFault::kSideNotToMoveInCheck, 5, 1, kBlackGeneral},
     "a red chariot on the black general's open file, red to move"},
    {"k@4,1 h@3,9 K@5,10", true, {SetupFault::kSideNotToMoveInCheck, 5, 10, kRedGeneral},
     "a black horse"},
    {"k@4,1 c@5,3 H@5,6 K@5,9", true, {SetupFault::kSideNotToMoveInCheck, 5, 9, kRedGeneral},
     "a black cannon over a screen"},
    {"k@4,1 p@4,9 K@5,9", true, {SetupFault::kSideNotToMoveInCheck, 5, 9, kRedGeneral},
     "a crossed black soldier takes sideways"},
    {"k@6,2 P@6,3 K@4,10", false, {SetupFault::kSideNotToMoveInCheck, 6, 2, kBlackGeneral},
     "a red soldier right in front"},
};

}  // namespace sorveta::testing
