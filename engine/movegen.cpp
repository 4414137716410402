#include "engine/movegen.h"

#include <cstdlib>

namespace sorveta {
namespace {

// Rank seen from the side's own back rank at the bottom, as red sees the board.
constexpr int View(bool red, int rank) { return red ? rank : kRanks + 1 - rank; }
constexpr bool InOwnPalace(bool red, int file, int rank) {
  return file >= 4 && file <= 6 && View(red, rank) >= 8;
}
constexpr bool InOwnHalf(bool red, int rank) { return View(red, rank) >= 6; }
constexpr bool Own(bool red, int code) { return red ? IsRed(code) : IsBlack(code); }
constexpr bool Enemy(bool red, int code) { return red ? IsBlack(code) : IsRed(code); }

constexpr int kOrtho[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kDiag[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
// Horse strides with their legs.
constexpr int kHorseSteps[8][4] = {{-2, -1, -1, 0}, {-2, 1, -1, 0}, {2, -1, 1, 0}, {2, 1, 1, 0},
                                   {-1, -2, 0, -1}, {1, -2, 0, -1}, {-1, 2, 0, 1}, {1, 2, 0, 1}};

template <bool kCapturesOnly>
class Generator {
 public:
  Generator(const Grid& board, bool red, MoveList& list) : b_(board), red_(red), list_(list) {}

  void Run() {
    list_.size = 0;
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r)
        if (Own(red_, b_[f][r])) Piece(f, r, TypeOf(b_[f][r]));
  }

 private:
  void Add(int f, int r, int tf, int tr) {
    const int code = b_[tf][tr];
    if (Own(red_, code)) return;
    if (kCapturesOnly && code == kEmpty) return;
    if (list_.size == kMaxMoves) return;
    list_.moves[list_.size++] = {static_cast<std::int8_t>(f), static_cast<std::int8_t>(r),
                                 static_cast<std::int8_t>(tf), static_cast<std::int8_t>(tr)};
  }

  void Piece(int f, int r, int type) {
    switch (type) {
      case kGeneral:
        for (const auto& d : kOrtho) {
          const int tf = f + d[0], tr = r + d[1];
          if (OnBoard(tf, tr) && InOwnPalace(red_, tf, tr)) Add(f, r, tf, tr);
        }
        break;
      case kAdvisor:
        for (const auto& d : kDiag) {
          const int tf = f + d[0], tr = r + d[1];
          if (OnBoard(tf, tr) && InOwnPalace(red_, tf, tr)) Add(f, r, tf, tr);
        }
        break;
      case kElephant:
        for (const auto& d : kDiag) {
          const int tf = f + 2 * d[0], tr = r + 2 * d[1];
          if (OnBoard(tf, tr) && InOwnHalf(red_, tr) && b_[f + d[0]][r + d[1]] == kEmpty)
            Add(f, r, tf, tr);
        }
        break;
      case kHorse:
        for (const auto& h : kHorseSteps) {
          const int tf = f + h[0], tr = r + h[1];
          if (OnBoard(tf, tr) && b_[f + h[2]][r + h[3]] == kEmpty) Add(f, r, tf, tr);
        }
        break;
      case kChariot:
      case kCannon:
        for (const auto& d : kOrtho) Slide(f, r, d[0], d[1], type == kCannon);
        break;
      case kSoldier: {
        const int forward = red_ ? -1 : 1;
        if (OnBoard(f, r + forward)) Add(f, r, f, r + forward);
        if (!InOwnHalf(red_, r))
          for (int df : {-1, 1})
            if (OnBoard(f + df, r)) Add(f, r, f + df, r);
        break;
      }
      default:
        break;
    }
  }

  void Slide(int f, int r, int df, int dr, bool cannon) {
    int tf = f + df, tr = r + dr;
    for (; OnBoard(tf, tr) && b_[tf][tr] == kEmpty; tf += df, tr += dr)
      if (!kCapturesOnly) Add(f, r, tf, tr);
    if (!OnBoard(tf, tr)) return;
    if (cannon) {
      for (tf += df, tr += dr; OnBoard(tf, tr) && b_[tf][tr] == kEmpty; tf += df, tr += dr) {
      }
      if (!OnBoard(tf, tr)) return;
    }
    if (Enemy(red_, b_[tf][tr])) Add(f, r, tf, tr);
  }

  const Grid& b_;
  const bool red_;
  MoveList& list_;
};

}  // namespace

void GenerateMoves(const Grid& board, bool red, MoveList& list) {
  Generator<false>(board, red, list).Run();
}

void GenerateCaptures(const Grid& board, bool red, MoveList& list) {
  Generator<true>(board, red, list).Run();
}

bool Attacks(const Grid& board, bool red, int file, int rank) {
  const int off = red ? 0 : kBlackOffset;
  // Chariots and cannons along the four lines.
  for (const auto& d : kOrtho) {
    int f = file + d[0], r = rank + d[1];
    for (; OnBoard(f, r) && board[f][r] == kEmpty; f += d[0], r += d[1]) {
    }
    if (!OnBoard(f, r)) continue;
    if (board[f][r] == kChariot + off) return true;
    for (f += d[0], r += d[1]; OnBoard(f, r) && board[f][r] == kEmpty; f += d[0], r += d[1]) {
    }
    if (OnBoard(f, r) && board[f][r] == kCannon + off) return true;
  }
  // A horse's leg is the point diagonally next to the target, toward the horse.
  for (const auto& h : kHorseSteps) {
    const int f = file - h[0], r = rank - h[1];
    if (OnBoard(f, r) && board[f][r] == kHorse + off && board[f + h[2]][r + h[3]] == kEmpty)
      return true;
  }
  const int forward = red ? -1 : 1;
  if (OnBoard(file, rank - forward) && board[file][rank - forward] == kSoldier + off) return true;
  if (!InOwnHalf(red, rank))
    for (int df : {-1, 1})
      if (OnBoard(file + df, rank) && board[file + df][rank] == kSoldier + off) return true;
  if (InOwnPalace(red, file, rank)) {
    for (const auto& d : kOrtho) {
      const int f = file - d[0], r = rank - d[1];
      if (OnBoard(f, r) && board[f][r] == kGeneral + off) return true;
    }
    for (const auto& d : kDiag) {
      const int f = file - d[0], r = rank - d[1];
      if (OnBoard(f, r) && board[f][r] == kAdvisor + off) return true;
    }
  }
  if (InOwnHalf(red, rank))
    for (const auto& d : kDiag) {
      const int f = file - 2 * d[0], r = rank - 2 * d[1];
      if (OnBoard(f, r) && board[f][r] == kElephant + off &&
          board[file - d[0]][rank - d[1]] == kEmpty)
        return true;
    }
  return false;
}

bool CanTakeGeneral(const Grid& board, bool red) {
  const int target = red ? kBlackGeneral : kRedGeneral;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r)
      if (board[f][r] == target && Attacks(board, red, f, r)) return true;
  return false;
}

}  // namespace sorveta
