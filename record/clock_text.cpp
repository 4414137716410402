#include "record/clock_text.h"

#include <charconv>
#include <cstdio>

namespace sorveta {
namespace {

// A count of whole units and a fraction after a point, as milliseconds of `unit`; nothing for
// other text.
std::optional<Millis> ParseUnits(std::string_view text, Millis unit) {
  if (text.empty()) return std::nullopt;
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  Millis count = 0;
  if (whole.empty() || whole.size() > 9) return std::nullopt;
  const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), count);
  if (error != std::errc() || end != whole.data() + whole.size()) return std::nullopt;
  Millis time = count * unit;
  if (point == std::string_view::npos) return time;
  const std::string_view fraction = text.substr(point + 1);
  if (fraction.empty()) return std::nullopt;
  Millis scale = unit;
  for (char c : fraction) {
    if (c < '0' || c > '9') return std::nullopt;
    scale /= 10;
    time += (c - '0') * scale;
  }
  return time;
}

// Seconds with a point and the tenths, hundredths and thousandths a time needs.
std::string Seconds(Millis time) {
  std::string text = std::to_string(time / 1000);
  if (Millis part = time % 1000; part != 0) {
    std::string digits = std::to_string(1000 + part).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

std::optional<Millis> ParseSeconds(std::string_view text) { return ParseUnits(text, 1000); }

// Takes a number of seconds off the front of `text`, up to the next letter or sign.
std::optional<Millis> TakeSeconds(std::string_view& text) {
  std::size_t end = 0;
  while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
  const std::optional<Millis> seconds = ParseSeconds(text.substr(0, end));
  text.remove_prefix(end);
  return seconds;
}

std::optional<SideControl> ParseSideControl(std::string_view text) {
  SideControl side;
  const std::optional<Millis> main = TakeSeconds(text);
  if (!main) return std::nullopt;
  side.main = *main;
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    const std::optional<Millis> increment = TakeSeconds(text);
    if (!increment) return std::nullopt;
    side.increment = *increment;
  }
  if (text.starts_with('b')) {
    text.remove_prefix(1);
    const std::optional<Millis> byoyomi = TakeSeconds(text);
    if (!byoyomi || *byoyomi <= 0) return std::nullopt;
    side.byoyomi = *byoyomi;
    if (text.starts_with('x')) {
      text.remove_prefix(1);
      std::size_t end = 0;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      int periods = 0;
      const auto [past, error] = std::from_chars(text.data(), text.data() + end, periods);
      if (error != std::errc() || past != text.data() + end || periods < 1 || periods > 99)
        return std::nullopt;
      side.periods = periods;
      text.remove_prefix(end);
    }
  }
  if (text.starts_with('m')) {
    text.remove_prefix(1);
    const std::optional<Millis> cap = TakeSeconds(text);
    if (!cap || *cap <= 0) return std::nullopt;
    side.moveCap = *cap;
  }
  // A game nobody could play a move of is no time control.
  if (!text.empty() || (side.main <= 0 && side.byoyomi <= 0 && side.increment <= 0))
    return std::nullopt;
  return side;
}

}  // namespace

std::string ClockText(Millis time) {
  if (time < 0) time = 0;
  const Millis tenths = time / 100;
  const Millis seconds = tenths / 10;
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  std::string out = text;
  if (tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
  return out;
}

std::optional<Millis> ParseClockText(std::string_view text) {
  Millis total = 0;
  int fields = 0;
  while (true) {
    const std::size_t colon = text.find(':');
    const std::string_view field = text.substr(0, colon);
    if (++fields > 3) return std::nullopt;
    if (colon == std::string_view::npos) {
      const std::optional<Millis> seconds = ParseSeconds(field);
      if (!seconds) return std::nullopt;
      return total * 60 * 1000 + *seconds;
    }
    if (field.empty() || field.find('.') != std::string_view::npos) return std::nullopt;
    const std::optional<Millis> count = ParseUnits(field, 1);
    if (!count) return std::nullopt;
    total = total * 60 + *count;
    text.remove_prefix(colon + 1);
    if (fields > 1 && *count >= 60) return std::nullopt;
  }
}

std::string SideControlText(const SideControl& control) {
  std::string text = Seconds(control.main);
  if (control.increment > 0) text += "+" + Seconds(control.increment);
  if (control.byoyomi > 0) {
    text += "b" + Seconds(control.byoyomi);
    if (control.periods > 1) text += "x" + std::to_string(control.periods);
  }
  if (control.moveCap > 0) text += "m" + Seconds(control.moveCap);
  return text;
}

std::string TimeControlText(const TimeControl& control) {
  if (control.Same()) return SideControlText(control.sides[0]);
  return SideControlText(control.sides[0]) + "=" + SideControlText(control.sides[1]);
}

std::optional<TimeControl> ParseTimeControl(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const std::size_t equals = text.find('=');
  const std::optional<SideControl> red = ParseSideControl(text.substr(0, equals));
  if (!red) return std::nullopt;
  if (equals == std::string_view::npos) return TimeControl::Both(*red);
  const std::optional<SideControl> black = ParseSideControl(text.substr(equals + 1));
  if (!black) return std::nullopt;
  return TimeControl{{*red, *black}};
}

std::string RunningClockText(const RunningClock& clock) {
  return std::string(clock.red ? "W/" : "B/") + ClockText(clock.mainLeft);
}

std::optional<RunningClock> ParseRunningClock(std::string_view text) {
  if (text.size() < 3 || text[1] != '/') return std::nullopt;
  RunningClock clock;
  if (text[0] == 'W' || text[0] == 'R' || text[0] == 'w' || text[0] == 'r')
    clock.red = true;
  else if (text[0] == 'B' || text[0] == 'b')
    clock.red = false;
  else
    return std::nullopt;
  const std::optional<Millis> shown = ParseClockText(text.substr(2));
  if (!shown) return std::nullopt;
  clock.mainLeft = *shown;
  return clock;
}

}  // namespace sorveta
