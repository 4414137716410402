#pragma once

#include "record/game_record.h"

namespace sorveta::testing {

// A point as the record keeps one the game has left: nothing selected.
inline GamePoint Kept(GamePoint point) {
  point.state.selFile = 0;
  point.state.selRank = 0;
  return point;
}

}  // namespace sorveta::testing
