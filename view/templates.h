#pragma once

// Which of the 51 template pictures serves which piece code and which point.
namespace sorveta {

// Image1..Image14 for codes 1..7 and 11..17; 0 for any other code.
int PictureOfCode(int code);
// Image38..Image51 for codes 1..7 and 11..17; 0 for any other code.
int HighlightOfCode(int code);
// Whether template n shows a piece (Image1..Image14 and their highlights Image38..Image51).
bool IsPiecePicture(int n);
// The empty-point tile (Image15..Image37) of a point, file 1..9, rank 1..10.
int TileOfPoint(int file, int rank);

}  // namespace sorveta
