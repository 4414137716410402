#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorveta {

// An engine's verdict on one position, from red's side.
struct PositionEval {
  int centipawns = 0;  // hundredths of a soldier, positive favours red
  int mateIn = 0;      // moves to the mate: > 0 red mates, < 0 black mates, 0 none
  bool operator==(const PositionEval&) const = default;
};

// What a half-move cost its mover, judged from the verdicts before and after it.
enum class MoveMark { kNone, kDubious, kBlunder };  // 疑問手, 悪手

// evals[k] is the verdict on the position after k half-moves (k = 0..moves), or nothing where
// none was made; redFirst: red made the first half-move. One mark per half-move.
std::vector<MoveMark> MarkMoves(const std::vector<std::optional<PositionEval>>& evals,
                                bool redFirst);

// "+0.35", "-1.20", "#3", "#-2": the form of a PGN [%eval] comment, in soldiers.
std::string EvalText(const PositionEval& eval);
// Reads EvalText's form (and "0.35" without a sign); nothing when it is not one.
std::optional<PositionEval> ParseEvalText(std::string_view text);

}  // namespace sorveta
