// GameSession's record: the game's record begun and shown, steps in it, a game read from a file
// and the finished game brought back.
#include "session/game_session.h"

#include "record/clock_text.h"
#include "session/texts.h"

namespace sorveta {

void GameSession::StartRecord(std::optional<bool> blackFirst) {
  RecordStart start;
  start.board = state().board;
  const bool twoPlayers = game_.twoPlayers;
  start.mode = twoPlayers ? GameMode::kTwoPlayers : GameMode::kComputer;
  start.playerBlack = PlayerBlack();
  // Against the computer, 後手 before the first move means the computer opens, with red or black.
  start.blackFirst = blackFirst.value_or(
      twoPlayers ? state().turnSide == 1 : game_.computerFirst != start.playerBlack);
  record_.Restart(start);
  cuts_.clear();
  record_.SetNotation(notation_);
}

void GameSession::AfterSettingChange() {
  if (state().plyCount <= 0) StartRecord();
  ResetClock();
  ShowLastMove();
  out_.CommandsChanged();
}

bool GameSession::RecordCommandsOpen() const { return Phase() == TurnPhase::kByHand; }

void GameSession::ShowLastMove() {
  const int k = record_.Cursor();
  if (k > 0) {
    const Move& m = record_.Moves()[k - 1].move;
    out_.ShowLastMove(m.fromFile, m.fromRank, m.toFile, m.toRank);
  } else {
    out_.ShowLastMove(0, 0, 0, 0);
  }
}

void GameSession::ShowGame() {
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) out_.ShowCell(f, r, state().board[f][r]);
  out_.ShowStatus(point().statusText);
  ShowRows();
  ShowLastMove();
  out_.CommandsChanged();
}

void GameSession::ShowRows() {
  for (int i = 1; i <= 10; ++i) out_.ShowRecordRow(i, texts::kBlankRow);
  for (int i = 1; i <= 10; ++i)
    if (!point().recordLines[i].empty()) out_.ShowRecordRow(i, point().recordLines[i]);
}

void GameSession::ChooseNotation(RecordNotation notation) {
  if (notation == notation_) return;
  notation_ = notation;
  record_.SetNotation(notation);
  if (finished_) finished_->record.SetNotation(notation);
  ShowRows();
  out_.CommandsChanged();
}

bool GameSession::GoTo(int point) {
  // The point shown may be the one asked for, which keeps the state: its selection goes as it
  // goes from every point reached in the record, since the cells are drawn plain again.
  return RecordCommandsOpen() && ShowStep(record_.GoTo(point));
}

bool GameSession::UndoOpen() const {
  const TurnPhase phase = Phase();
  if (phase != TurnPhase::kByHand && phase != TurnPhase::kWaitingForRestart) return false;
  if (finished_) return true;
  return phase == TurnPhase::kByHand && record_.CanUndo();
}

bool GameSession::Undo() {
  if (finished_) {
    if (!UndoOpen()) return false;
    RestoreFinishedGame();
    return true;
  }
  if (!RecordCommandsOpen() || !record_.Undo()) return false;
  ShowGame();
  ResetClock();
  Autosave();
  return true;
}

bool GameSession::Redo() {
  if (!RecordCommandsOpen() || !record_.Redo()) return false;
  ShowGame();
  ResetClock();
  Autosave();
  return true;
}

// The game takes its own side to move, start and sides from the file, and the rules the player
// has chosen; the conditions the player chose stay for the next new game.
void GameSession::Adopt(GameRecord record) {
  ++games_;
  finished_.reset();
  setup_.reset();
  fromPosition_ = false;
  Timer1->stop();
  Timer2->stop();
  const RecordStart& start = record.Start();
  const bool twoPlayers = start.mode == GameMode::kTwoPlayers;
  game_.twoPlayers = twoPlayers;
  game_.rules = conditions_.rules;
  if (!twoPlayers) {
    game_.playerBlack = start.playerBlack;
    game_.computerFirst = start.blackFirst != start.playerBlack;
  }
  if (const std::optional<Handicap> h = HandicapOf(start.board)) game_.handicap = *h;

  record_ = std::move(record);
  // The clock that ran when the file was written: the time it had spent on its move.
  std::optional<RunningClock> running;
  if (GameTags tags = record_.Tags(); const std::string* tag = FindTag(tags, "Clock")) {
    running = ParseRunningClock(*tag);
    std::erase_if(tags, [](const auto& pair) { return pair.first == "Clock"; });
    record_.SetTags(std::move(tags));
  }
  // Points of other lines are made as the session words them, whoever read the file.
  record_.SetStatusTexts(SessionStatusTexts());
  cuts_.clear();
  record_.SetNotation(notation_);
  // A finished game opens at its last point where the player was to move.
  if (record_.EndsAt(record_.Cursor())) record_.GoTo(record_.Cursor());
  ShowGame();
  // A game on the clock opens paused, its clocks as the file left them.
  paused_ = Timed();
  ResetClock();
  if (Timed() && running && running->red == (SideToMove() == 0) &&
      record_.Cursor() == record_.Size()) {
    carried_ = SpentFromMainLeft((*record_.ClocksAt(record_.Cursor()))[SideToMove()],
                                 running->mainLeft);
    ShowClocks();
  }
  if (paused_) out_.ShowStatus(texts::kPausedStatus);
  Autosave();
  if (!twoPlayers && !record_.IsPlayerPoint(record_.Cursor())) {
    // The file ends on the computer's turn: it takes it, as after a move of the player's.
    Timer2->start();
    out_.CommandsChanged();
  }
}

void GameSession::RestoreFinishedGame() {
  FinishedGame game = std::move(*finished_);
  finished_.reset();
  ++games_;
  Stop();
  conditions_ = game_ = game.conditions;
  fromPosition_ = game.fromPosition;
  record_ = std::move(game.record);
  cuts_.clear();
  state().selFile = 0;
  state().selRank = 0;
  // As a finished game opens from a file: at the last point before its end where the player
  // was to move.
  if (!record_.IsPlayerPoint(record_.Cursor())) record_.GoTo(record_.Cursor());
  record_.SetResult(GameResult::kOngoing);
  ShowGame();
  ResetClock();
  Autosave();
}

}  // namespace sorveta
