#include "record/uci.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "record/fen.h"

namespace sorveta {
namespace {

// A whole word as a number, with an optional sign.
std::optional<int> ToInt(std::string_view word) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string UciMoveText(const Move& m, int base) {
  std::string text;
  for (auto [file, rank] : {std::pair{m.fromFile, m.fromRank}, std::pair{m.toFile, m.toRank}}) {
    text += static_cast<char>('a' + file - 1);
    text += std::to_string(kRanks - rank + base);
  }
  return text;
}

std::optional<Move> ReadUciMove(std::string_view text, int base) {
  std::size_t at = 0;
  auto point = [&](std::int8_t& file, std::int8_t& rank) {
    if (at >= text.size()) return false;
    const char letter = static_cast<char>(text[at] | 0x20);
    if (letter < 'a' || letter > 'i') return false;
    file = letter - 'a' + 1;
    int number = 0;
    const std::size_t digits = ++at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digits < 2; ++at)
      number = number * 10 + (text[at] - '0');
    number -= base;
    if (at == digits || number < 0 || number >= kRanks) return false;
    rank = kRanks - number;
    return true;
  };
  Move m;
  if (!point(m.fromFile, m.fromRank) || !point(m.toFile, m.toRank) || at != text.size())
    return std::nullopt;
  return m;
}

std::string UciPositionCommand(const Grid& start, bool blackFirst,
                               const std::vector<Move>& moves, int rankBase) {
  std::string line = "position fen " + WriteFen(start, blackFirst);
  if (!moves.empty()) {
    line += " moves";
    for (const Move& m : moves) line += ' ' + UciMoveText(m, rankBase);
  }
  return line;
}

std::string UciGoCommand(const ThinkingClock& clock, bool byoyomi) {
  const int mover = clock.redToMove ? 0 : 1;
  const SideControl& control = clock.control.sides[mover];
  const SideClock& own = clock.clocks[mover];
  const Millis spent = std::max<Millis>(0, clock.spent);
  const Millis overhead = std::max<Millis>(0, clock.overhead);
  // All the mover may still take before its flag falls or its cap is reached, the overhead kept.
  const Millis budget = std::max<Millis>(1, TimeToFlag(control, own) - spent - overhead);
  const Millis mainLeft = std::max<Millis>(0, own.main - spent);
  const bool periodsLeft = control.byoyomi > 0 && own.periods > 0;
  if (periodsLeft && !byoyomi && mainLeft == 0) {
    // An engine that knows no byoyomi is given the period under way as a fixed time.
    const Millis over = spent - std::max<Millis>(0, own.main);
    const Millis periodLeft = control.byoyomi - over % control.byoyomi;
    return "go movetime " +
           std::to_string(std::max<Millis>(1, std::min(periodLeft - overhead, budget)));
  }
  // The engine adds the byoyomi to the time it is told (as Fairy-Stockfish does), so the two
  // together stay within the budget.
  const Millis extra = periodsLeft && byoyomi ? std::min(control.byoyomi, budget) : 0;
  std::array<Millis, 2> times{};
  for (int side = 0; side < 2; ++side) times[side] = clock.clocks[side].main - overhead;
  times[mover] = std::min(mainLeft - overhead, budget - extra);
  // An engine reads no time on both sides as no clock at all, and would think for ever.
  auto time = [&](int side) { return std::to_string(std::max<Millis>(1, times[side])); };
  std::string line = "go wtime " + time(0) + " btime " + time(1) + " winc " +
                     std::to_string(std::max<Millis>(0, clock.control.sides[0].increment)) +
                     " binc " +
                     std::to_string(std::max<Millis>(0, clock.control.sides[1].increment));
  if (extra > 0) line += " byoyomi " + std::to_string(extra);
  return line;
}

std::string UciGoCommand(int millis, int depth, bool infinite) {
  if (infinite) return "go infinite";
  if (depth > 0) return "go depth " + std::to_string(depth);
  return "go movetime " + std::to_string(std::max(1, millis));
}

std::vector<std::string_view> UciWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Only exact scores of the first line count. The words are looked at one by one up to "pv", so
// that a word of the line's moves is never taken for a keyword.
std::optional<UciInfo> ReadUciInfo(std::string_view line, int rankBase) {
  const std::vector<std::string_view> words = UciWords(line);
  if (words.empty() || words[0] != "info") return std::nullopt;
  UciInfo info;
  bool scored = false;
  std::size_t pvAt = 0;
  for (std::size_t i = 1; i < words.size() && pvAt == 0; ++i) {
    const std::string_view word = words[i];
    const std::string_view next = i + 1 < words.size() ? words[i + 1] : std::string_view();
    if (word == "string" || word == "lowerbound" || word == "upperbound") return std::nullopt;
    if (word == "multipv" && next != "1") return std::nullopt;
    if (word == "depth") {
      info.depth = ToInt(next).value_or(0);
    } else if (word == "score" && i + 2 < words.size()) {
      const std::optional<int> value = ToInt(words[i + 2]);
      if (!value || (next != "cp" && next != "mate")) return std::nullopt;
      info.mate = next == "mate";
      info.score = *value;
      scored = true;
      i += 2;
    } else if (word == "pv") {
      pvAt = i + 1;
    }
  }
  if (!scored || pvAt == 0) return std::nullopt;
  for (std::size_t i = pvAt; i < words.size(); ++i) {
    const std::optional<Move> m = ReadUciMove(words[i], rankBase);
    if (!m) break;
    info.pv.push_back(*m);
  }
  return info;
}

std::optional<std::string_view> UciBestMoveWord(std::string_view line) {
  const std::vector<std::string_view> words = UciWords(line);
  if (words.empty() || words[0] != "bestmove") return std::nullopt;
  return words.size() > 1 ? words[1] : std::string_view();
}

}  // namespace sorveta
