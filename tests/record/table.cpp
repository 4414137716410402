#include "tests/record/table.h"

#include <gtest/gtest.h>

#include "engine/computer_move.h"
#include "engine/threat.h"
#include "rules/notation.h"
#include "rules/position_checks.h"
#include "session/texts.h"
#include "tests/support/board_text.h"
#include "tests/support/moves.h"

namespace sorveta::testing {

StatusTexts WindowTexts() {
  return {texts::kRedToMove, texts::kBlackToMove, texts::kYourTurnNewGame,
          texts::kYourTurnAfterComputer, texts::kCheck};
}

Table::Table(const TableSetup& setup, unsigned seed) : setup_(setup), rng_(seed) {
  computerRandom_.Seed(seed * 7919u + 1u);
  NewGame();
}

void Table::NewGame() {
  GameState& state_ = point_.state;
  ResetGame(state_, setup_.handicap);
  const bool twoPlayers = setup_.mode == GameMode::kTwoPlayers;
  if (twoPlayers)
    point_.statusText = texts::kRedToMove;
  else if (!setup_.computerFirst)
    point_.statusText = texts::kYourTurnNewGame;
  else {
    state_.plyCount = -1;
    point_.statusText = texts::kWaitForRestart;
  }
  for (int i = 1; i <= 10; ++i) point_.recordLines[i].clear();
  // The record begins at the point the game stands at, as the session begins it.
  record_ = GameRecord({}, WindowTexts());
  record_.Current() = point_;
  record_.Restart({state_.board, setup_.mode, !twoPlayers && setup_.computerFirst});
  playerPoints_.assign(1, std::nullopt);
}

void Table::Play(int maxPlies) {
  GameState& state_ = point_.state;
  if (setup_.mode == GameMode::kComputer && setup_.computerFirst && state_.plyCount < 0) {
    state_.plyCount = 0;  // the restart command lets the computer open
    record_.Current().state.plyCount = 0;
    ComputerTurn();
  }
  while (!ended_ && record_.Size() < maxPlies) {
    const int k = record_.Size();
    playerPoints_.resize(k + 1);
    if (record_.IsPlayerPoint(k)) playerPoints_[k] = point_;
    HumanMove();
    if (!ended_ && setup_.mode == GameMode::kComputer && record_.Size() < maxPlies) ComputerTurn();
  }
  playerPoints_.resize(record_.Size() + 1);
  if (!ended_ && record_.IsPlayerPoint(record_.Size())) playerPoints_.back() = point_;
}

void Table::HumanMove() {
  GameState& s = point_.state;
  const bool red = s.turnSide == 0;
  const std::vector<Move> moves = LegalMoves(s.board, red);
  if (moves.empty()) {
    ended_ = true;
    return;
  }
  // Mostly a move after which the general cannot be taken at once.
  Move m = moves[rng_() % moves.size()];
  for (int attempt = 0; attempt < 20 && rng_() % 10 != 0; ++attempt) {
    Grid after = s.board;
    testing::Play(after, m);
    bool safe = CheckGenerals(after) == kPlayOn;
    for (const Move& reply : LegalMoves(after, !red))
      if (after[reply.toFile][reply.toRank] == (red ? kRedGeneral : kBlackGeneral)) safe = false;
    if (safe) break;
    m = moves[rng_() % moves.size()];
  }
  // The press on the piece, then on its target.
  s.selFile = m.fromFile;
  s.selRank = m.fromRank;
  record_.Push({m.fromFile, m.fromRank, m.toFile, m.toRank}, s.plyCount);
  StoreRecordLine(point_.recordLines, s.plyCount,
                  MoveText(s, m.fromFile, m.fromRank, m.toFile, m.toRank));
  PlayMove(s.board, {m.fromFile, m.fromRank, m.toFile, m.toRank});
  ++s.plyCount;
  if (!PlayOn()) return;
  PassTurn(record_.Current(), red, false, setup_.mode == GameMode::kTwoPlayers, WindowTexts());
  s.selFile = 0;
  s.selRank = 0;
  if (red) {
    if (setup_.mode == GameMode::kTwoPlayers) {
      s.turnSide = 1;
      point_.statusText = texts::kBlackToMove;
    } else {
      s.computerTurn = 1;
    }
  } else {
    s.turnSide = 0;
    point_.statusText = texts::kRedToMove;
  }
}

void Table::ComputerTurn() {
  GameState& s = point_.state;
  point_.statusText = texts::kThinking;
  record_.Current().statusText = texts::kThinking;
  if (ChooseComputerMove(s, computerRandom_) == 0) {
    ended_ = true;  // the computer resigns
    record_.SetResult(GameResult::kRedWins);
    return;
  }
  // The first tick shows the piece, the second moves it.
  --s.plyCount;
  const Move m = StagedMove(s);
  StageComputerMove(record_.Current().state, m);
  record_.Push({m.fromFile, m.fromRank, m.toFile, m.toRank}, s.plyCount);
  StoreRecordLine(point_.recordLines, s.plyCount,
                  MoveText(s, m.fromFile, m.fromRank, m.toFile, m.toRank));
  ++s.plyCount;
  PlayMove(s.board, {m.fromFile, m.fromRank, m.toFile, m.toRank});
  s.computerTurn = 0;
  record_.Current().state.computerTurn = 0;
  if (!PlayOn()) return;
  PassTurn(record_.Current(), false, true, false, WindowTexts());
  point_.statusText =
      RedGeneralThreatened(s.board) ? texts::kCheck : texts::kYourTurnAfterComputer;
}

bool Table::PlayOn() {
  if (CheckGenerals(point_.state.board) == kPlayOn) return true;
  ended_ = true;
  return false;
}

void ExpectSameState(const GamePoint& actual, const GamePoint& expected, const char* where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(actual.statusText, expected.statusText);
  EXPECT_EQ(actual.recordLines, expected.recordLines);
  const GameState& a = actual.state;
  const GameState& e = expected.state;
  EXPECT_EQ(FormatBoard(a.board), FormatBoard(e.board));
  EXPECT_EQ(FormatBoard(a.history1), FormatBoard(e.history1));
  EXPECT_EQ(FormatBoard(a.history2), FormatBoard(e.history2));
  EXPECT_EQ(a.board, e.board);
  EXPECT_EQ(a.history1, e.history1);
  EXPECT_EQ(a.history2, e.history2);
  // searchDepth is the search's own horizon, set before each search on the searcher's copy.
  EXPECT_EQ(a.plyCount, e.plyCount);
  EXPECT_EQ(a.computerTurn, e.computerTurn);
  EXPECT_EQ(a.selFile, e.selFile);
  EXPECT_EQ(a.selRank, e.selRank);
  EXPECT_EQ(a.turnSide, e.turnSide);
  EXPECT_EQ(a.compFromFile, e.compFromFile);
  EXPECT_EQ(a.compFromRank, e.compFromRank);
  EXPECT_EQ(a.compToFile, e.compToFile);
  EXPECT_EQ(a.compToRank, e.compToRank);
}

}  // namespace sorveta::testing
