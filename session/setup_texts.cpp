/*
 * Words board points and set-up problems for the player, keeping no state of its own. A problem's
 * fault picks a pattern, and Fill puts the piece, point, side or file into its named places.
 * PointText gives the point's wording to both public functions, so a spoken point and one named in
 * a message read alike.
 */
#include "session/setup_texts.h"

#include <string_view>

#include "rules/notation.h"
#include "session/texts.h"

namespace sorveta {
namespace {

// File 5 reads kNumerals[15], as red's numerals follow the first block of the table. A point off
// the board gives an empty text.
std::string PointText(int file, int rank) {
  if (!OnBoard(file, rank)) return "";
  return std::string(kNumerals[10 + file]) + " " + kRankNumerals[rank] + texts::kRank;
}

std::string Fill(const char* pattern, const SetupProblem& p) {
  // Each part is checked by itself, so a problem that carries only some of them leaves the others
  // empty instead of reading outside a table. A code that is not black counts as red for the side.
  const std::string piece = p.code >= 0 && p.code < 20 ? kPieceNames[p.code] : "";
  const std::string side = IsBlack(p.code) ? texts::kBlackSide : texts::kRedSide;
  const std::string file = p.file >= 1 && p.file <= kFiles ? kNumerals[10 + p.file] : "";
  std::string text;
  // For "a {piece} b" the first round adds "a " and the piece's name, and the second finds no
  // brace and adds " b". A name not listed here is dropped with its braces.
  for (std::string_view rest = pattern; !rest.empty();) {
    const std::size_t open = rest.find('{');
    if (open == std::string_view::npos) {
      text += rest;
      break;
    }
    text += rest.substr(0, open);
    const std::size_t close = rest.find('}', open);
    const std::string_view name = rest.substr(open + 1, close - open - 1);
    if (name == "piece") text += piece;
    else if (name == "point") text += PointText(p.file, p.rank);
    else if (name == "side") text += side;
    else if (name == "file") text += file;
    rest.remove_prefix(close + 1);
  }
  return text;
}

}  // namespace

std::string PointName(const Grid& board, int file, int rank) {
  if (!OnBoard(file, rank)) return "";
  const std::string name = PointText(file, rank) + " ";
  const int code = board[file][rank];
  if (IsOwn(code, true))
    return name + texts::kRedPiece + " " + kPieceNames[code];
  if (IsBlack(code)) return name + texts::kBlackPiece + " " + kPieceNames[code];
  return name + texts::kEmptyPoint;
}

std::string SetupProblemText(const SetupProblem& problem) {
  switch (problem.fault) {
    case SetupFault::kNoGeneral:
      return Fill(texts::kNoGeneralText, problem);
    case SetupFault::kExtraGeneral:
      return Fill(texts::kExtraGeneralText, problem);
    case SetupFault::kGeneralOutsidePalace:
      return Fill(texts::kOutsidePalaceText, problem);
    case SetupFault::kAdvisorOffPoint:
      return Fill(texts::kAdvisorText, problem);
    case SetupFault::kElephantOffPoint:
      return Fill(texts::kElephantText, problem);
    case SetupFault::kSoldierBehindStart:
      // One fault covers two mistakes: a red-view rank of 8 or more is behind the soldiers'
      // starting rank, while at 7 or less the rank is fine and the file is wrong.
      return Fill(RedViewRank(IsRed(problem.code), problem.rank) > 7 ? texts::kBehindStartText : texts::kWrongFileText,
                  problem);
    case SetupFault::kTooMany:
      return Fill(texts::kTooManyText, problem);
    case SetupFault::kGeneralsFacing:
      return Fill(texts::kFacingText, problem);
    case SetupFault::kSideNotToMoveInCheck:
      return Fill(texts::kInCheckText, problem);
  }
  return "";
}

}  // namespace sorveta
