#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/game_clock.h"

// Clocks and time controls as game files write them.
namespace sorveta {

// A time as PGN's clock commands write it: "h:mm:ss", with a tenth after a point when the time
// is not a whole second ("0:00:09.4"); rounded down to the tenth.
std::string ClockText(Millis time);
// Reads "h:mm:ss", "mm:ss" or "ss", each with an optional fraction; nothing for other text.
std::optional<Millis> ParseClockText(std::string_view text);

// One side's control as the TimeControl tag writes it, in seconds:
//   "300"        sudden death, 5 minutes;
//   "600+5"      10 minutes, 5 seconds added after every move;
//   "300b30"     5 minutes, then 30 seconds byoyomi for every move ("0b30": byoyomi alone);
//   "300b30x3"   the same with 3 periods;
//   any of them followed by "m60": no move longer than 60 seconds.
// A fraction of a second is written with a point ("0.5").
std::string SideControlText(const SideControl& control);
// The TimeControl tag's value: one side's text when both are the same, else red's and black's
// joined by "=" ("600=300+5"), as players' files write a handicap by time.
std::string TimeControlText(const TimeControl& control);
// Reads what TimeControlText writes, and the PGN standard's "*" sandclock-free forms above;
// nothing for "?", "-", moves-per-period ("40/9000") and anything else it cannot play by.
std::optional<TimeControl> ParseTimeControl(std::string_view text);

// The PGN supplement's Clock tag, the clock running when the game was written: "W/0:09:31" for
// red's (PGN's first player), "B/..." for black's, with the main time it showed (0 in byoyomi).
struct RunningClock {
  bool red = true;
  Millis mainLeft = 0;
  bool operator==(const RunningClock&) const = default;
};
std::string RunningClockText(const RunningClock& clock);
// Also takes "R/" for red.
std::optional<RunningClock> ParseRunningClock(std::string_view text);

}  // namespace sorveta
