#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/move.h"

namespace sorveta {

// ICCS names files a..i from red's left (screen file 1 = a) and ranks 0..9 from red's side
// (screen rank 10 = 0). Red's central cannon from the start, (8, 8) to (5, 8), is "H2-E2".
std::string IccsText(const Move& move);

// Reads "H2-E2" or the engines' "h2e2" (either case, dash optional). Nothing else.
std::optional<Move> ParseIccs(std::string_view text);

}  // namespace sorveta
