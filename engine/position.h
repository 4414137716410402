#pragma once

#include <cstdint>

#include "engine/movegen.h"
#include "rules/pieces.h"

// The stronger search's board: the grid with its side to move, Zobrist key and piece-square sum,
// all kept up to date as moves are made and taken back.
namespace sorveta {

// The key of a board with its side to move, computed from scratch.
std::uint64_t ComputeKey(const Grid& board, bool redToMove);

class Position {
 public:
  Position(const Grid& board, bool redToMove);

  const Grid& Board() const { return board_; }
  bool RedToMove() const { return redToMove_; }
  std::uint64_t Key() const { return key_; }
  int PieceSquareSum() const { return pieceSquare_; }

  // Returns the code that stood on the target.
  int Make(const Move& m);
  void Unmake(const Move& m, int captured);
  // Passes the turn.
  void MakeNull();
  void UnmakeNull() { MakeNull(); }

  // Both generals on one file with nothing between: the side that has just moved has lost.
  bool GeneralsFacing() const;
  bool HasGeneral(bool red) const { return general_[red ? 0 : 1].file != 0; }

 private:
  struct Point {
    int file = 0, rank = 0;
  };
  void Locate();

  Grid board_;
  bool redToMove_;
  std::uint64_t key_ = 0;
  int pieceSquare_ = 0;
  Point general_[2];  // red, black; file 0 when taken
};

}  // namespace sorveta
