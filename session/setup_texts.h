#pragma once

#include <string>

#include "rules/position_setup.h"

namespace sorveta {

// One line of Japanese for the player, naming the point as the board's labels do: red's kanji
// numeral counted from the screen's left and the rank from the top ("五 十段").
std::string SetupProblemText(const SetupProblem& problem);

}  // namespace sorveta
