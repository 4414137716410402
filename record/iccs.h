#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorveta {

// One half-move as two board points.
struct HalfMove {
  int fromFile = 0;
  int fromRank = 0;
  int toFile = 0;
  int toRank = 0;
  bool operator==(const HalfMove&) const = default;
};

// ICCS names files a..i from red's left (screen file 1 = a) and ranks 0..9 from red's side
// (screen rank 10 = 0). Red's central cannon from the start, (8, 8) to (5, 8), is "H2-E2".
std::string IccsText(const HalfMove& move);

// Reads "H2-E2" or the engines' "h2e2" (either case, dash optional). Nothing else.
std::optional<HalfMove> ParseIccs(std::string_view text);

}  // namespace sorveta
