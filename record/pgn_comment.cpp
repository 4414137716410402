#include "record/pgn_comment.h"

#include "record/clock_text.h"

namespace sorveta {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Takes a command out of a comment, where it stands as "[%eval +0.35]" or "[%clk 0:09:55]", as
// we and other programs write them (some add ",depth" after the figure); the last when there are
// several. A command whose value `parse` cannot read stays, as every other "[%...]" does.
template <typename T, typename Parse>
std::optional<T> TakeCommand(std::string& comment, std::string_view command, Parse parse) {
  std::optional<T> found;
  std::size_t at = comment.find(command);
  while (at != std::string::npos) {
    std::size_t begin = at + command.size();
    if (begin >= comment.size() || !IsBlank(comment[begin])) {
      at = comment.find(command, at + 1);
      continue;
    }
    while (begin < comment.size() && IsBlank(comment[begin])) ++begin;
    std::size_t end = begin;
    while (end < comment.size() && !IsBlank(comment[end]) && comment[end] != ']' &&
           comment[end] != ',')
      ++end;
    const std::optional<T> value = parse(std::string_view(comment).substr(begin, end - begin));
    if (!value) {
      at = comment.find(command, at + 1);
      continue;
    }
    found = value;
    const std::size_t close = comment.find(']', end);
    std::size_t past = close == std::string::npos ? end : close + 1;
    // The words on either side close up to one blank.
    if (at > 0 && IsBlank(comment[at - 1]) && past < comment.size() && IsBlank(comment[past]))
      ++past;
    comment.erase(at, past - at);
    at = comment.find(command, at);
  }
  comment = std::string(TrimmedComment(comment));
  return found;
}

}  // namespace

// Blanks at both ends of a comment, ASCII and full-width.
std::string_view TrimmedComment(std::string_view text) {
  static constexpr std::string_view kFullWidthBlank = "\u3000";
  while (true) {
    if (!text.empty() && IsBlank(text.front())) {
      text.remove_prefix(1);
    } else if (!text.empty() && IsBlank(text.back())) {
      text.remove_suffix(1);
    } else if (text.starts_with(kFullWidthBlank)) {
      text.remove_prefix(kFullWidthBlank.size());
    } else if (text.ends_with(kFullWidthBlank)) {
      text.remove_suffix(kFullWidthBlank.size());
    } else {
      return text;
    }
  }
}

std::optional<PositionEval> TakeEvalCommand(std::string& comment) {
  return TakeCommand<PositionEval>(comment, "[%eval", ParseEvalText);
}

std::optional<Millis> TakeClockCommand(std::string& comment, std::string_view command) {
  return TakeCommand<Millis>(comment, command, ParseClockText);
}

}  // namespace sorveta
