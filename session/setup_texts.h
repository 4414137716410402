#pragma once

#include <string>

#include "rules/position_setup.h"

namespace sorveta {

// A point as a screen reader says it: file in red's numerals counted from the screen's left,
// rank counted from the top, then the piece with its side ("五 十段 紅 帥"), or 空き.
std::string PointName(const Grid& board, int file, int rank);

// One line of Japanese for the player, naming the point as the board's labels do: red's kanji
// numeral counted from the screen's left and the rank from the top ("五 十段").
std::string SetupProblemText(const SetupProblem& problem);

}  // namespace sorveta
