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

// How MarkMoves weighs a move, in centipawns from the mover's side. A verdict is first clamped
// to ±kEvalCap; a mate counts as kMateValue less kMatePerMove for each move to it (never below
// kMateFloor), so a mate found and then lost costs far more than any material, while a mate
// that is only a few moves slower costs next to nothing.
inline constexpr int kEvalCap = 1500;
inline constexpr int kMateValue = 2000;
inline constexpr int kMatePerMove = 10;
inline constexpr int kMateFloor = 1600;
// The cost of a move is the verdict before it less the verdict after it: 悪手 from 3 soldiers,
// 疑問手 from 1.
inline constexpr int kBlunderLoss = 300;
inline constexpr int kDubiousLoss = 100;
// A move is not marked when the mover was lost both before and after it (at or below
// -kDecided), nor when it was winning both before and after it (at or above +kDecided): the
// game's outcome did not turn on it.
inline constexpr int kDecided = 1000;

// The worth of a verdict for one side in the units above.
int MoverValue(const PositionEval& eval, bool moverRed);

// evals[k] is the verdict on the position after k half-moves (k = 0..moves), or nothing where
// none was made; redFirst: red made the first half-move. One mark per half-move: a move without
// a verdict on both sides of it is not marked.
std::vector<MoveMark> MarkMoves(const std::vector<std::optional<PositionEval>>& evals,
                                bool redFirst);

// "+0.35", "-1.20", "#3", "#-2": the form of a PGN [%eval] comment, in soldiers.
std::string EvalText(const PositionEval& eval);
// Reads EvalText's form (and "0.35" without a sign); nothing when it is not one.
std::optional<PositionEval> ParseEvalText(std::string_view text);

}  // namespace sorveta
