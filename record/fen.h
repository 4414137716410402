#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/pieces.h"
#include "rules/position_setup.h"

namespace sorveta {

struct FenPosition {
  Grid board{};
  bool blackToMove = false;
  int halfMoveClock = 0;  // the fifth field, when there is one
  int fullMoveNumber = 1;
};

// Xiangqi FEN: ranks from black's side (screen rank 1) to red's, files from the screen's left;
// R chariot, N horse, B elephant, A advisor, K general, C cannon, P soldier, red in upper case;
// then "w" or "b", "- -" and the two counters as given.
std::string WriteFen(const Grid& board, bool blackToMove, int halfMoveClock = 0,
                     int fullMoveNumber = 1);

// A strict reader for outside input: ten ranks of nine points, known letters (H and E are read
// as horse and elephant too), the side to move ("w", "r" or "b"), optionally followed by
// "- - n m", one blank between fields; and a position a game can be read from (CheckRecordStart).
struct FenRead {
  std::optional<FenPosition> position;  // set when the text reads and the position can be played
  std::optional<SetupProblem> problem;  // the position's first fault, when its form read
};
FenRead ReadPlayableFen(std::string_view text);

// The position of ReadPlayableFen, when there is one.
std::optional<FenPosition> ReadFen(std::string_view text);

// The form of a FEN only, for a position the player will still correct on the set-up board:
// ten ranks of nine points, known letters, the side ("w", "r" or "b"), optionally "- - n m".
// Blanks around the text and runs of blanks between fields are allowed. Counts, palaces and
// facing generals are not looked at (CheckSetup does that).
std::optional<FenPosition> ParseFen(std::string_view text);

// The first FEN within any text, as ParseFen reads it: a word of ten ranks standing alone (after
// "position fen", inside [FEN "..."], on one line of several), blanks and the side on the same
// line, and the counters when "- - n m" follows. Without a side there is no FEN. Each character
// is looked at a bounded number of times, so long text costs no more than its length.
std::optional<FenPosition> FindFen(std::string_view text);

}  // namespace sorveta
