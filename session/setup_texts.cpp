#include "session/setup_texts.h"

#include <string_view>

#include "rules/notation.h"

namespace sorveta {
namespace {

constexpr const char* kRedSide = "赤";
constexpr const char* kBlackSide = "黒";

// {piece} stands for the piece's name, {point} for the point, {side} for 赤 or 黒, {file} for
// the file's numeral.
constexpr const char* kNoGeneralText = "{side}の{piece}がありません";
constexpr const char* kExtraGeneralText = "{side}の{piece}が二枚以上あります（{point}）";
constexpr const char* kOutsidePalaceText = "{point}の{piece}が九宮の外にあります";
constexpr const char* kAdvisorText = "{point}の{piece}は自陣の九宮の斜めの線の上にしか置けません";
constexpr const char* kElephantText = "{point}の{piece}は{piece}の行けない点にあります";
constexpr const char* kBehindStartText = "{point}の{piece}は自陣の初期位置より後ろにあります";
constexpr const char* kWrongFileText = "{point}の{piece}は川を渡る前には立てない筋にあります";
constexpr const char* kTooManyText = "{side}の{piece}が多すぎます（{point}）";
constexpr const char* kFacingText = "帥と将が向かい合っています（{file}筋）";
constexpr const char* kInCheckText = "手番でない{side}の{piece}が取られる状態です（{point}）";

std::string PointText(int file, int rank) {
  if (!OnBoard(file, rank)) return "";
  return std::string(kNumerals[10 + file]) + " " + kRankNumerals[rank] + "段";
}

std::string Fill(const char* pattern, const SetupProblem& p) {
  const std::string piece = p.code >= 0 && p.code < 20 ? kPieceNames[p.code] : "";
  const std::string side = IsBlack(p.code) ? kBlackSide : kRedSide;
  const std::string file = p.file >= 1 && p.file <= kFiles ? kNumerals[10 + p.file] : "";
  std::string text;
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

std::string SetupProblemText(const SetupProblem& problem) {
  switch (problem.fault) {
    case SetupFault::kNoGeneral:
      return Fill(kNoGeneralText, problem);
    case SetupFault::kExtraGeneral:
      return Fill(kExtraGeneralText, problem);
    case SetupFault::kGeneralOutsidePalace:
      return Fill(kOutsidePalaceText, problem);
    case SetupFault::kAdvisorOffPoint:
      return Fill(kAdvisorText, problem);
    case SetupFault::kElephantOffPoint:
      return Fill(kElephantText, problem);
    case SetupFault::kSoldierBehindStart:
      return Fill(RedViewRank(IsRed(problem.code), problem.rank) > 7 ? kBehindStartText : kWrongFileText,
                  problem);
    case SetupFault::kTooMany:
      return Fill(kTooManyText, problem);
    case SetupFault::kGeneralsFacing:
      return Fill(kFacingText, problem);
    case SetupFault::kSideNotToMoveInCheck:
      return Fill(kInCheckText, problem);
  }
  return "";
}

}  // namespace sorveta
