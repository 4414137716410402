#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/iccs.h"
#include "rules/game_clock.h"
#include "rules/pieces.h"

// What we say to a UCI engine and what we read of its answers, as text. Moves are written as the
// engines write them: files a..i from red's left, ranks from red's side counted from `rankBase`,
// 0 as in ICCS ("h2e2") or 1 as most xiangqi engines count them ("h3e3").
namespace sorveta {

std::string UciMoveText(const Move& move, int rankBase);

// Reads a move as UciMoveText writes it (the file letters in either case); nothing else.
std::optional<Move> ReadUciMove(std::string_view text, int rankBase);

// "position fen <start> [moves m1 m2 ...]": the start as FEN with the given side to move, then
// the half-moves since.
std::string UciPositionCommand(const Grid& start, bool blackFirst,
                               const std::vector<Move>& moves, int rankBase);

// "go infinite" when infinite, else "go depth <depth>" when depth > 0, else
// "go movetime <millis>" (at least 1).
std::string UciGoCommand(int millis, int depth, bool infinite);
// A move on the clock: "go wtime W btime B winc I binc J" (red is UCI's white), the overhead
// taken off both times; with `byoyomi` (an engine that reads it, as Fairy-Stockfish does) and a
// byoyomi control, " byoyomi N" after them; without, once the mover's main time is gone,
// "go movetime" within its byoyomi less the overhead. Never past the mover's move cap.
std::string UciGoCommand(const ThinkingClock& clock, bool byoyomi);

// What an `info` line tells of the principal line: its depth, its exact score for the side to
// move, and its moves as far as they read.
struct UciInfo {
  int depth = 0;
  bool mate = false;
  // Centipawns, or moves to the mate: > 0 the side to move mates, < 0 it is mated, 0 it has been.
  int score = 0;
  std::vector<Move> pv;  // up to the first word that is no move
};

// `info ... depth D ... score cp X | mate M ... pv ...`: nothing for any other line, an
// `info string`, a bound, a line of multipv other than 1, a score that is no number, or a line
// without both a score and a pv.
std::optional<UciInfo> ReadUciInfo(std::string_view line, int rankBase);

// The move word of a `bestmove` line ("" when it has none), or nothing for any other line.
std::optional<std::string_view> UciBestMoveWord(std::string_view line);

// Whether a bestmove word says the side to move has no move.
inline bool UciNoMove(std::string_view word) { return word == "(none)" || word == "0000"; }

// The line's words, split at blanks; runs of blanks make no empty word.
std::vector<std::string_view> UciWords(std::string_view line);

}  // namespace sorveta
