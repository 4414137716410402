#pragma once

#include <string>
#include <string_view>

#include "rules/pieces.h"

namespace sorveta::testing {

// Positions as text: ten rows from rank 1 (top) to rank 10, nine characters each from file 1.
// Red is upper case, black lower case: K general, A advisor, E elephant, H horse, R chariot,
// C cannon, P soldier; '.' is an empty point. Blanks and blank lines are ignored.
Grid ParseBoard(std::string_view text);
std::string FormatBoard(const Grid& board);

inline constexpr std::string_view kStartBoard =
    "rheakaehr\n"
    ".........\n"
    ".c.....c.\n"
    "p.p.p.p.p\n"
    ".........\n"
    ".........\n"
    "P.P.P.P.P\n"
    ".C.....C.\n"
    ".........\n"
    "RHEAKAEHR\n";

}  // namespace sorveta::testing
