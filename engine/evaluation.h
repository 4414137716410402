#pragma once

#include <array>

#include "rules/pieces.h"

// The stronger levels' measure of a position, in hundredths of a soldier; positive favours red.
namespace sorveta {

// Material and piece-square value of each code on each point, [code][file][rank]. Generals
// carry no material: taking one ends the game.
using PieceSquareTable = std::array<std::array<std::array<int, kRanks + 1>, kFiles + 1>, 18>;
const PieceSquareTable& PieceSquare();

// The sum of PieceSquare over the board; positions keep it up to date move by move.
int PieceSquareSum(const Grid& board);

// The whole evaluation for the side to move: pieceSquare (PieceSquareSum of the board) plus the
// terms that need the whole board, seen from the side to move.
int Evaluate(const Grid& board, int pieceSquare, bool redToMove);

}  // namespace sorveta
