#pragma once

#include <string>

#include "rules/game_state.h"

namespace sorveta {

// "ddd:" from the number of half-moves made before this one: at least three digits.
std::string MoveNumber(int plyCount);

// A record line without its trailer: number, piece, origin file, direction and the target file
// or the distance, for the move made after movesBefore half-moves. The moving piece must still
// stand on its origin.
std::string MoveText(const GameState& state, int movesBefore, int fromFile, int fromRank,
                     int toFile, int toRank);
// The same for the move after plyCount half-moves.
std::string MoveText(const GameState& state, int fromFile, int fromRank, int toFile, int toRank);

// A point as a screen reader says it: file in red's numerals counted from the screen's left,
// rank counted from the top, then the piece with its side ("五 十段 紅 帥"), or 空き.
std::string PointName(const GameState& state, int file, int rank);

// Stores a line with its four-blank trailer as the line of the move made after movesBefore
// half-moves, scrolling the ten lines once they are full. Returns the number of lines now shown
// (1..10).
int StoreRecordLine(GameState& state, int movesBefore, const std::string& text);
int StoreRecordLine(GameState& state, const std::string& text);  // after plyCount half-moves

}  // namespace sorveta
