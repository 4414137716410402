#include "rules/game_state.h"

namespace sorveta {
namespace {

struct Step {
  int rank;
  int file;
};

void SetSteps(GameState& state, int type, std::initializer_list<Step> steps) {
  int i = 0;
  for (const Step& s : steps) {
    ++i;
    state.stepRank[type][i] = s.rank;
    state.stepFile[type][i] = s.file;
  }
  state.stepRank[type][0] = i;
}

}  // namespace

void FillTables(GameState& state) {
  SetSteps(state, kGeneral, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
  SetSteps(state, kAdvisor, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}});
  SetSteps(state, kElephant, {{2, 2}, {2, -2}, {-2, 2}, {-2, -2}});
  SetSteps(state, kHorse,
           {{2, 1}, {2, -1}, {-2, 1}, {-2, -1}, {1, 2}, {-1, 2}, {1, -2}, {-1, -2}});
  // Chariot and cannon: 19 stands for the points of their own rank and file.
  state.stepRank[kChariot][0] = 19;
  state.stepRank[kCannon][0] = 19;
  SetSteps(state, kSoldier, {{-1, 0}, {0, 1}, {0, -1}});

  const int values[8] = {0, 50, 2, 2, 4, 9, 5, 1};
  for (int t = 0; t < 8; ++t) state.pieceValue[t] = values[t];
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
