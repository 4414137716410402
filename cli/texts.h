#pragma once

#include <string>

#include "record/pgn.h"
#include "rules/game_end.h"
#include "rules/notation.h"

// The words sorveta-pgn prints, its own: the tool stands on the core alone, without the
// session's catalogue.
namespace sorveta::cli {

inline constexpr char kCannotOpen[] = "ファイルを開けません";
inline constexpr char kCannotWrite[] = "sorveta-pgn: 書き込めませんでした（";  // then why, "）"

// How the Asian rules end a game, and what follows the half-move they end it at.
inline constexpr char kNotAllowed[] = "規則で指せない手";
inline constexpr char kWentOn[] = "手目 ";  // after the half-move's number, before the move
inline const char* ReasonText(EndReason reason) {
  switch (reason) {
    case EndReason::kCheckmate:
      return "詰み";
    case EndReason::kStalemate:
      return "困毙";
    case EndReason::kPerpetualCheck:
      return "長将";
    case EndReason::kPerpetualChase:
      return "長捉";
    case EndReason::kRepetition:
      return "千日手";
    case EndReason::kMoveLimit:
      return "50手";
    case EndReason::kBareMaterial:
      return "駒不足";
    case EndReason::kAgreed:
      return "合意";
    case EndReason::kTimeout:
    case EndReason::kTimeoutDraw:
      return "時間切れ";
    case EndReason::kGeneralTaken:
    case EndReason::kGeneralsFacing:
    case EndReason::kResigned:
    case EndReason::kNone:
      break;
  }
  return "-";
}

// Why a game cannot be read, in the game's words; a start position's fault names its point.
inline std::string ErrorText(const PgnError& error) {
  const std::string n = std::to_string(error.halfMove);
  switch (error.kind) {
    case PgnErrorKind::kTooLarge:
      return "ファイルが大きすぎます";
    case PgnErrorKind::kNotUtf8:
      return "文字コードが UTF-8 ではありません";
    case PgnErrorKind::kNotPgn:
      return "PGN ではありません";
    case PgnErrorKind::kNotXiangqi:
      return "中国象棋の PGN ではありません";
    case PgnErrorKind::kBadTag:
      return "タグ " + error.token + " が正しくありません";
    case PgnErrorKind::kBadFen:
      return "FEN が正しくありません";
    case PgnErrorKind::kBadStart: {
      std::string text = "この棋譜の開始局面は使えません";
      if (error.setup && OnBoard(error.setup->file, error.setup->rank))
        text = text + "（" + kNumerals[10 + error.setup->file] + " " +
               kRankNumerals[error.setup->rank] + "段）";
      return text;
    }
    case PgnErrorKind::kBadToken:
      return n + "手目の " + error.token + " が読めません";
    case PgnErrorKind::kIllegalMove:
      return n + "手目の指し手 " + error.token + " は指せません";
    case PgnErrorKind::kMoveAfterEnd:
      return n + "手目の指し手 " + error.token + " は対局が終わった後にあります";
    case PgnErrorKind::kTooLong:
      return "指し手が多すぎます";
    case PgnErrorKind::kTooManyMoves:
      return "変化を含めた指し手が多すぎます";
    case PgnErrorKind::kTooDeep:
      return "変化の入れ子が深すぎます";
    case PgnErrorKind::kTruncated:
      return "途中で切れています";
    case PgnErrorKind::kDamaged:
      return "ファイルが壊れています";
    case PgnErrorKind::kEncoding:
      return "文字コードが分かりません";
  }
  return "PGN ではありません";
}

}  // namespace sorveta::cli
