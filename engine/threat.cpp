#include "engine/threat.h"

namespace sorveta {

std::optional<Move> GeneralCapture(const Grid& board) {
  for (int gf = 1; gf <= kFiles; ++gf)
    for (int gr = 1; gr <= kRanks; ++gr) {
      if (board[gf][gr] != kRedGeneral) continue;
      std::optional<Move> capture;
      // The four kinds come first in the attackers' order, so the first attacker of all is the
      // answer when it is one of them; a general, advisor or elephant is not looked for.
      ForEachAttacker<false>(board, gf, gr, [&](int f, int r, int type) {
        if (type == kHorse || type == kChariot || type == kCannon || type == kSoldier)
          capture = Move{static_cast<std::int8_t>(f), static_cast<std::int8_t>(r),
                         static_cast<std::int8_t>(gf), static_cast<std::int8_t>(gr)};
        return true;
      });
      return capture;
    }
  return std::nullopt;
}

bool RedGeneralThreatened(const Grid& board) { return GeneralCapture(board).has_value(); }

int FindGeneralCapture(GameState& state) {
  const std::optional<Move> capture = GeneralCapture(state.board);
  if (!capture) return 0;
  state.compFromFile = capture->fromFile;
  state.compFromRank = capture->fromRank;
  state.compToFile = capture->toFile;
  state.compToRank = capture->toRank;
  return 1;
}

}  // namespace sorveta
