#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record/game_analysis.h"
#include "rules/game_clock.h"

// What a PGN comment says beyond its words: the commands programs embed in it.
namespace sorveta {

// Blanks at both ends of a comment, ASCII and full-width, taken off.
std::string_view TrimmedComment(std::string_view text);

// Takes the verdict out of a comment, where it stands as "[%eval +0.35]" as we and other
// programs write it (some add ",depth" after the figure); the last when there are several. A
// command that names no verdict stays, as every other "[%...]" does. The comment is trimmed.
std::optional<PositionEval> TakeEvalCommand(std::string& comment);
// The same for a clock command ("[%clk", "[%emt") and its time, "h:mm:ss" with any fraction.
std::optional<Millis> TakeClockCommand(std::string& comment, std::string_view command);

}  // namespace sorveta
