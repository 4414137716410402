#pragma once

#include "rules/game_state.h"

namespace sorveta {

// Whether a black horse, chariot, cannon or soldier can take the red general now. The first
// attacker in the fixed test order wins: horses, then chariot rays, cannon rays, soldier points.
// On 1 the capture is in compFromFile..compToRank; on 0 those fields are left as they were.
int FindGeneralCapture(GameState& state);

}  // namespace sorveta
