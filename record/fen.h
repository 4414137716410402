#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/pieces.h"

namespace sorveta {

struct FenPosition {
  Grid board{};
  bool blackToMove = false;
};

// Xiangqi FEN: ranks from black's side (screen rank 1) to red's, files from the screen's left;
// R chariot, N horse, B elephant, A advisor, K general, C cannon, P soldier, red in upper case;
// then "w" or "b" and "- - 0 1".
std::string WriteFen(const Grid& board, bool blackToMove);

// A strict reader for outside input: ten ranks of nine points, known letters (H and E are read
// as horse and elephant too), no more pieces of a kind than a side owns, one general each in its
// palace, the generals not facing, and the side to move ("w", "r" or "b"), optionally followed
// by "- - n m".
std::optional<FenPosition> ReadFen(std::string_view text);

}  // namespace sorveta
