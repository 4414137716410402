/*
 * Turns an engine's verdicts on successive positions into marks for costly moves, and writes and
 * reads such verdicts as text. MarkMoves brings the verdicts on both sides of a move to one scale
 * through MoverValue, seen from the side that moved, and compares their difference with fixed
 * limits. EvalText and ParseEvalText share one text form, which the reader takes a little more
 * loosely.
 */
#include "record/game_analysis.h"

#include <algorithm>
#include <cstdlib>

namespace sorveta {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Larger figures are no verdict any engine gives; refusing them keeps the arithmetic in range.
constexpr std::size_t kMostDigits = 6;

// Reads digits from the front of text; nothing when there are none or too many.
std::optional<int> TakeNumber(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  if (n == 0 || n > kMostDigits) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < n; ++i) value = value * 10 + (text[i] - '0');
  text.remove_prefix(n);
  return value;
}

}  // namespace

int MoverValue(const PositionEval& eval, bool moverRed) {
  int value;
  if (eval.mateIn != 0) {
    const int moves = std::abs(eval.mateIn);
    // Mate in 3 is worth 2000 - 30 = 1970; from 40 moves on the floor of 1600 holds, still above
    // the 1500 that material can reach.
    value = std::max(kMateValue - kMatePerMove * moves, kMateFloor);
    if (eval.mateIn < 0) value = -value;
  } else {
    value = std::clamp(eval.centipawns, -kEvalCap, kEvalCap);
  }
  return moverRed ? value : -value;
}

std::vector<MoveMark> MarkMoves(const std::vector<std::optional<PositionEval>>& evals,
                                bool redFirst) {
  std::vector<MoveMark> marks;
  if (evals.size() < 2) return marks;
  marks.resize(evals.size() - 1, MoveMark::kNone);
  for (std::size_t k = 0; k + 1 < evals.size(); ++k) {
    if (!evals[k] || !evals[k + 1]) continue;
    const bool red = (k % 2 == 0) == redFirst;
    // Both verdicts are seen from the mover's side: 250 before and -80 after is a loss of 330, a
    // blunder, while 1200 to 1050 is skipped as winning throughout.
    const int before = MoverValue(*evals[k], red);
    const int after = MoverValue(*evals[k + 1], red);
    if ((before <= -kDecided && after <= -kDecided) || (before >= kDecided && after >= kDecided))
      continue;
    const int loss = before - after;
    if (loss >= kBlunderLoss) {
      marks[k] = MoveMark::kBlunder;
    } else if (loss >= kDubiousLoss) {
      marks[k] = MoveMark::kDubious;
    }
  }
  return marks;
}

std::string EvalText(const PositionEval& eval) {
  if (eval.mateIn != 0) return "#" + std::to_string(eval.mateIn);
  // The sign is written apart from the number, since -5 / 100 is 0 and would lose it: -5 gives
  // "-0.05".
  const int magnitude = std::abs(eval.centipawns);
  const int hundredths = magnitude % 100;
  return std::string(eval.centipawns < 0 ? "-" : "+") + std::to_string(magnitude / 100) + "." +
         (hundredths < 10 ? "0" : "") + std::to_string(hundredths);
}

std::optional<PositionEval> ParseEvalText(std::string_view text) {
  PositionEval eval;
  const bool mate = !text.empty() && text.front() == '#';
  if (mate) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::optional<int> whole = TakeNumber(text);
  if (!whole) return std::nullopt;
  if (mate) {
    // A mate is counted in whole moves, and "#0" names none.
    if (!text.empty() || *whole == 0) return std::nullopt;
    eval.mateIn = negative ? -*whole : *whole;
    return eval;
  }
  int hundredths = 0;
  if (!text.empty()) {
    if (text.front() != '.') return std::nullopt;
    text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Other programs write one decimal or more than two; the rest is rounded.
    int scale = 10;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!IsDigit(text[i])) return std::nullopt;
      const int digit = text[i] - '0';
      if (scale >= 1) {
        // With "0.356" the digits add 30 and 5, then the 6 rounds up to 36. Later digits are only
        // checked for being digits; "0.999" carries to 100, a whole soldier.
        hundredths += digit * scale;
        scale /= 10;
      } else if (scale == 0) {
        if (digit >= 5) ++hundredths;
        scale = -1;
      }
    }
  }
  const int centipawns = *whole * 100 + hundredths;
  eval.centipawns = negative ? -centipawns : centipawns;
  return eval;
}

}  // namespace sorveta
