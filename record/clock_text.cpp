#include "record/clock_text.h"

namespace sorveta {

std::string ClockText(Millis) { return {}; }
std::optional<Millis> ParseClockText(std::string_view) { return std::nullopt; }
std::string SideControlText(const SideControl&) { return {}; }
std::string TimeControlText(const TimeControl&) { return {}; }
std::optional<TimeControl> ParseTimeControl(std::string_view) { return std::nullopt; }
std::string RunningClockText(const RunningClock&) { return {}; }
std::optional<RunningClock> ParseRunningClock(std::string_view) { return std::nullopt; }

}  // namespace sorveta
