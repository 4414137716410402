// GameSession's set-up of a position by hand, and the games started from one.
#include <QTimer>

#include "record/fen.h"
#include "session/game_session.h"
#include "session/setup_texts.h"
#include "session/texts.h"

namespace sorveta {

// Both phases leave the move to a person or to the restart command, so no computer move is under
// way that a new board could cut across.
bool GameSession::SetupOpen() const {
  const TurnPhase phase = Phase();
  return phase == TurnPhase::kByHand || phase == TurnPhase::kWaitingForRestart;
}

// Against the computer turnSide holds the player's own side, whoever is to move, so the side is
// worked out from whose turn it is. With the player red and the computer's turn, true != false
// gives black; with the player black and the computer's turn, true != true gives red.
bool GameSession::BlackToMove() const {
  const GameState& s = state();
  if (game_.twoPlayers) return s.turnSide == 1;
  const bool computers = s.plyCount < 0 || s.computerTurn != 0 || TimerRunning();
  return computers != PlayerBlack();
}

bool GameSession::BeginSetup() {
  return SetupOpen() && BeginSetup(state().board, BlackToMove());
}

// The set-up edits its own copy of the board, and the game's board stays as it was for CancelSetup
// to show again. Returns false, with nothing changed, when no set-up is open and the phase does
// not allow one.
bool GameSession::BeginSetup(const Grid& board, bool blackToMove) {
  // A pasted position replaces the one being set up.
  if (!setup_ && !SetupOpen()) return false;
  // Read before setup_ is replaced: a position pasted into an open set-up keeps the tool in hand
  // and the mode chosen there.
  const int tool = setup_ ? setup_->tool : kNoSetupTool;
  const bool twoPlayers = setup_ ? setup_->twoPlayers : game_.twoPlayers;
  setup_ = PositionSetup{board, blackToMove, tool, twoPlayers};
  // The game waits behind the set-up, its clock too.
  HoldClock();
  state().selFile = 0;
  state().selRank = 0;
  ShowSetup();
  return true;
}

void GameSession::ShowSetup() {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) out_.ShowCell(f, r, setup_->board[f][r]);
  out_.ShowStatus(setup_->blackToMove ? texts::kSetupBlackToMove : texts::kSetupRedToMove);
  out_.ShowLastMove(0, 0, 0, 0);
  out_.CommandsChanged();
}

void GameSession::ChooseSetupTool(int tool) {
  if (!setup_) return;
  const bool piece = IsOwn(tool, true) || (tool >= kBlackGeneral && tool <= kBlackSoldier);
  if (piece || tool == kSetupEraser || tool == kNoSetupTool) setup_->tool = tool;
}

// Callers must have checked that a set-up is open and the point is on the board. Only a changed
// point is redrawn, so whole-board fills can call this for every point.
void GameSession::SetSetupPoint(int file, int rank, int code) {
  if (setup_->board[file][rank] == code) return;
  setup_->board[file][rank] = code;
  out_.ShowCell(file, rank, code);
}

void GameSession::SetupPress(int file, int rank) {
  if (!setup_ || !OnBoard(file, rank) || setup_->tool == kNoSetupTool) return;
  const int tool = setup_->tool;
  // Pressing a point that already holds the tool's piece takes it off, so a second press undoes
  // the first; another piece there is replaced.
  const bool remove = tool == kSetupEraser || setup_->board[file][rank] == tool;
  SetSetupPoint(file, rank, remove ? kEmpty : tool);
}

void GameSession::SetupErase(int file, int rank) {
  if (setup_ && OnBoard(file, rank)) SetSetupPoint(file, rank, kEmpty);
}

void GameSession::SetupMove(int fromFile, int fromRank, int toFile, int toRank) {
  if (!setup_ || !OnBoard(fromFile, fromRank) || !OnBoard(toFile, toRank)) return;
  // The piece is read before its point is emptied. Whatever stands on the target point is
  // overwritten, without any check of the rules.
  const int code = setup_->board[fromFile][fromRank];
  if (code == kEmpty || (fromFile == toFile && fromRank == toRank)) return;
  SetSetupPoint(fromFile, fromRank, kEmpty);
  SetSetupPoint(toFile, toRank, code);
}

void GameSession::ClearSetup() {
  if (!setup_) return;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) SetSetupPoint(f, r, kEmpty);
}

void GameSession::SetupStartPosition() {
  if (!setup_) return;
  Grid start{};
  // The full start position, whatever handicap the game has, and with red to move.
  PlaceStartPosition(start, Handicap::kNone);
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) SetSetupPoint(f, r, start[f][r]);
  SetSetupSide(false);
}

void GameSession::SetSetupSide(bool blackToMove) {
  if (!setup_ || setup_->blackToMove == blackToMove) return;
  setup_->blackToMove = blackToMove;
  out_.ShowStatus(blackToMove ? texts::kSetupBlackToMove : texts::kSetupRedToMove);
  out_.CommandsChanged();
}

void GameSession::SetSetupMode(bool twoPlayers) {
  if (!setup_ || setup_->twoPlayers == twoPlayers) return;
  setup_->twoPlayers = twoPlayers;
  out_.CommandsChanged();
}

void GameSession::CancelSetup() {
  if (!setup_) return;
  // Only the draft is dropped. The selection was cleared when the set-up opened, so ShowGame can
  // draw the cells plain.
  setup_.reset();
  ShowGame();
  StartClockIfDue();
  ShowClocks();
}

bool GameSession::StartFromSetup() {
  return setup_ && StartFrom(setup_->board, setup_->blackToMove, setup_->twoPlayers);
}

bool GameSession::StartFromHere() {
  if (!SetupOpen()) return false;
  return StartFrom(state().board, BlackToMove(), game_.twoPlayers);
}

// The board is taken by value because callers pass setup_->board or state().board, and both are
// overwritten below before the board is put in place.
bool GameSession::StartFrom(Grid board, bool blackToMove, bool twoPlayers) {
  // Checked before anything changes, so a refused position leaves the set-up or the game as it
  // was.
  if (const std::optional<SetupProblem> problem = CheckSetup(board, blackToMove)) {
    out_.ShowMessage(SetupProblemText(*problem).c_str(), false);
    return false;
  }
  Stop();
  // A new game number makes DrawJudged drop a verdict still on its way for the old game.
  ++games_;
  finished_.reset();
  conditions_.twoPlayers = game_.twoPlayers = twoPlayers;
  game_.playerBlack = conditions_.playerBlack;
  game_.rules = conditions_.rules;
  setup_.reset();
  fromPosition_ = true;
  GameState& s = state();
  // The reset is given the handicap and not this position, so the board must go in after it.
  ResetGame(s, game_.handicap);
  s.board = board;
  // The positions the computer made belong to the game left behind.
  s.history1 = Grid{};
  s.history2 = Grid{};
  // Between two players this is the side to move; against the computer it is the player's side.
  // With the player red and black to move it is 0, and computerOpens below is true.
  s.turnSide = (twoPlayers ? blackToMove : PlayerBlack()) ? 1 : 0;
  // Against the computer, the side to move may be the computer's: it opens at once, as at the
  // restart command.
  const bool computerOpens = !twoPlayers && blackToMove != PlayerBlack();
  if (twoPlayers)
    ShowStatus(blackToMove ? texts::kBlackToMove : texts::kRedToMove);
  else
    ShowStatus(computerOpens ? texts::kThinking : texts::kYourTurnNewGame);
  ShowFirstPoint();
  // The side is passed explicitly, since against the computer StartRecord would otherwise work it
  // out from game_.computerFirst, which is not set here. The board and the sides must already be
  // in place, as the record copies them.
  StartRecord(blackToMove);
  record_.SetTimeControl(conditions_.timeControl);
  paused_ = false;
  ResetClock();
  ShowLastMove();
  Autosave();
  // The rules may end a game at its start: no move left, or nothing left to mate with.
  if (const std::optional<GameEnd> byRules = JudgeByRules()) {
    // Still true: the position was accepted and its game has ended, so the computer's timer is not
    // started.
    EndGame(*byRules);
    return true;
  }
  if (computerOpens) Timer2->start();
  out_.CommandsChanged();
  return true;
}

std::string GameSession::PositionFen() const {
  if (setup_) return WriteFen(setup_->board, setup_->blackToMove);
  // The counters come from the record: half-moves since the last capture, and the move number,
  // which goes up after black's move.
  const int made = record_.Cursor();
  // With 8 half-moves made and the last capture at the fifth, the loop stops at index 4 with quiet
  // at 3. With no capture it counts back to the record's start.
  int quiet = 0;
  while (quiet < made && record_.Moves()[made - 1 - quiet].captured == kEmpty) ++quiet;
  // After 3 half-moves this gives 2 when red began and 3 when black did, since black's opening
  // move already completes a number.
  const int moveNumber = 1 + (made + (record_.Start().blackFirst ? 1 : 0)) / 2;
  return WriteFen(state().board, BlackToMove(), quiet, moveNumber);
}

}  // namespace sorveta
