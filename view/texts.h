#pragma once

// What the board on screen tells the player, beside the game's own texts.
namespace sorveta::texts {

inline constexpr char kBoardName[] = "盤面";  // the board's name for screen readers

}  // namespace sorveta::texts
