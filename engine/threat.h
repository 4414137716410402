#pragma once

#include <optional>

#include "engine/movegen.h"
#include "rules/game_state.h"

namespace sorveta {

// A black horse, chariot, cannon or soldier that can take the red general now, as the move that
// takes it. The first attacker in the fixed test order wins: horses, then chariot rays, cannon
// rays, soldier points. Nothing when there is none or no red general.
std::optional<Move> GeneralCapture(const Grid& board);

// Whether black can take the red general now: GeneralCapture has an answer.
bool RedGeneralThreatened(const Grid& board);

// GeneralCapture staged for the computer's turn: on 1 the capture is in
// compFromFile..compToRank; on 0 those fields are left as they were.
int FindGeneralCapture(GameState& state);

}  // namespace sorveta
