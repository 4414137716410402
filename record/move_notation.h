#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record/iccs.h"
#include "rules/pieces.h"

namespace sorveta {

// The scripts a book-style move can be written in: the record's own characters (車 馬 炮 帥 将
// 士 相 象 兵 卒 進 退 平, red's numerals in kanji, black's in full-width digits), or simplified
// Chinese as other programs' files hold it (车 马 炮 帅 将 仕 士 相 象 兵 卒 进 退 平).
enum class BookScript { kRecord, kSimplified };

// Reads a half-move written in any notation players' files use, for the side to move on a
// board: ICCS (with or without a dash, any case), WXF in ASCII or full width (C2.5, H8+7, +C.1,
// C+.1, soldiers' file forms), Chinese notation in simplified, traditional or Japanese
// characters with kanji, full-width or ASCII numerals (炮二平五, 马８进７, 前车进一, 中兵平四),
// and algebraic moves (Che2, Hg3, Rxe7, check marks).
//
// Book and WXF notation count red's files from red's right and black's from black's right,
// whatever the screen shows. Only geometry is read: the origin must hold a piece of the side to
// move (of the kind named) that the movement rules let go to the target; whether the move is
// legal is the caller's. Where a text fits two pieces, the one whose move keeps its general safe
// is read; a text that still fits two names no move.
// The reader remembers what it learns of a game's algebraic rank numbering (0..9 or 1..10), so
// one reader is used for one game.
class MoveReader {
 public:
  std::optional<Move> Read(const Grid& board, bool redToMove, std::string_view token);

 private:
  // The token without marks after it, as code points with full-width ASCII folded.
  std::optional<Move> ReadExact(const Grid& board, bool redToMove, const std::u32string& token);
  std::optional<Move> ReadAlgebraic(const Grid& board, bool redToMove,
                                        const std::string& token);

  int algebraicRankBase_ = -1;  // -1: not yet known; else 0 or 1
};

// A half-move in book notation, without a move number: "炮二平五", "馬８進７", "前車進一".
// Red's files count from red's right (the right of the screen), black's from black's right
// (the left of the screen); two pieces of a kind on one file are told apart by 前/後, three or
// more soldiers by 前/中/後 or 一二三四五. The piece must stand on the move's origin.
std::string BookMoveText(const Grid& board, const Move& move, BookScript script);

// A half-move in WXF: "C2.5", "H8+7", "+R+1".
std::string WxfMoveText(const Grid& board, const Move& move);

}  // namespace sorveta
