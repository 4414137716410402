#pragma once

#include <cstddef>
#include <string_view>

#include "record/pgn.h"

namespace sorveta {

// Opening trees that players share hold up to about 200,000 moves in about a megabyte. Eight
// megabytes leave room for a larger tree with long comments; the moves are bounded on their
// own, as reading one takes about 500 bytes of memory a move at its peak, and as PGN bounds
// them: a tree read here is kept as PGN and must read back.
inline constexpr std::size_t kMaxXqfBytes = std::size_t{8} << 20;
inline constexpr int kMaxXqfMoves = kMaxPgnNodes;

// Whether the bytes begin as an XQF file does.
bool LooksLikeXqf(std::string_view bytes);

// Reads an XQF file, any version, the scrambled newer ones included: its start position, every
// move of its tree (the main line and each variation, in the file's order) checked through the
// rules, the game's comment and each move's, its result, and its title, event, date, site,
// players and annotator as PGN tags (Title, Event, Date, Site, Red, Black, Annotator, Result;
// text converted to UTF-8 from the GB18030 the format holds). A fault of the file or the main
// line gives an error, with the half-move for a bad move, and no record; a variation with a bad
// move is left out. More than kMaxXqfMoves moves, or a line longer than kMaxPgnHalfMoves, is
// refused as too long. Never throws.
PgnReadResult ReadXqf(std::string_view bytes, const StatusTexts& texts = {});

}  // namespace sorveta
