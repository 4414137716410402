#include "rules/game_state.h"

namespace sorveta {

void FillTables(GameState& state) {
  static const char* const kDigits[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
  static const char* const kKanji[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  for (int n = 1; n <= 9; ++n) {
    state.numerals[n] = kDigits[n - 1];
    state.numerals[10 + n] = kKanji[n - 1];
  }

  static const char* const kNames[20] = {"",   "帥", "士", "相", "馬", "車", "炮",
                                         "兵", "進", "退", "平", "将", "士", "象",
                                         "馬", "車", "炮", "卒", "",   ""};
  for (int c = 0; c < 20; ++c) state.pieceNames[c] = kNames[c];
}

void PlaceStartPosition(Grid& board, Handicap handicap) {
  board = Grid{};
  static const int kBackRank[10] = {0, 5, 4, 3, 2, 1, 2, 3, 4, 5};
  for (int f = 1; f <= kFiles; ++f) {
    board[f][1] = kBackRank[f] + kBlackOffset;
    board[f][10] = kBackRank[f];
  }
  board[2][3] = kBlackCannon;
  board[8][3] = kBlackCannon;
  board[2][8] = kRedCannon;
  board[8][8] = kRedCannon;
  for (int f = 1; f <= kFiles; f += 2) {
    board[f][4] = kBlackSoldier;
    board[f][7] = kRedSoldier;
  }
  if (handicap != Handicap::kNone) board[1][10] = kEmpty;
  if (handicap == Handicap::kBothChariots) board[9][10] = kEmpty;
}

void ResetGame(GameState& state, Handicap handicap) {
  PlaceStartPosition(state.board, handicap);
  state.selFile = 0;
  state.selRank = 0;
  state.turnSide = 0;
  state.computerTurn = 0;
  state.plyCount = 0;
}

}  // namespace sorveta
