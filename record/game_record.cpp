#include "record/game_record.h"

#include <algorithm>

#include "engine/threat.h"
#include "record/move_notation.h"
#include "rules/legality.h"
#include "rules/notation.h"

namespace sorveta {
namespace {

// A point as the record keeps one the game has left: its rows follow from the moves, and nothing
// is selected.
void ForgetShown(GamePoint& point) {
  point.recordLines = {};
  point.state.selFile = 0;
  point.state.selRank = 0;
}

}  // namespace

std::optional<Handicap> HandicapOf(const Grid& board) {
  for (Handicap h : {Handicap::kNone, Handicap::kLeftChariot, Handicap::kBothChariots}) {
    Grid start{};
    PlaceStartPosition(start, h);
    if (SamePosition(start, board)) return h;
  }
  return std::nullopt;
}

std::string RecordLine(const Grid& board, const Move& m, int movesBefore,
                       RecordNotation notation) {
  if (notation == RecordNotation::kBook)
    return MoveNumber(movesBefore) + BookMoveText(board, m, BookScript::kRecord);
  GameState s;
  s.board = board;
  return MoveText(s, movesBefore, m.fromFile, m.fromRank, m.toFile, m.toRank);
}

void PassTurn(GamePoint& point, bool redMoved, bool byComputer, bool twoPlayers,
              const StatusTexts& texts) {
  GameState& s = point.state;
  if (byComputer) {
    s.computerTurn = 0;
    point.statusText = RedGeneralThreatened(s.board) ? texts.check : texts.yourTurn;
  } else if (redMoved && !twoPlayers) {
    s.computerTurn = 1;
  } else {
    s.turnSide = redMoved ? 1 : 0;
    point.statusText = redMoved ? texts.blackToMove : texts.redToMove;
  }
}

GameRecord::GameRecord(const RecordStart& start, const StatusTexts& texts)
    : start_(start), points_(1) {
  current_.state.board = start.board;
  const bool twoPlayers = start.mode == GameMode::kTwoPlayers;
  current_.state.turnSide = twoPlayers && start.blackFirst ? 1 : 0;
  if (twoPlayers)
    current_.statusText = start.blackFirst ? texts.blackToMove : texts.redToMove;
  else if (!start.blackFirst)
    current_.statusText = texts.yourTurnNewGame;
  evals_.emplace_back();
}

void GameRecord::Restart(const RecordStart& start) {
  start_ = start;
  moves_.clear();
  points_.assign(1, GamePoint{});
  startRows_ = current_.recordLines;
  evals_.assign(1, std::nullopt);
  cursor_ = 0;
  result_ = GameResult::kOngoing;
}

GameRecord GameRecord::Replay(const RecordStart& start, const std::vector<Move>& moves,
                              const StatusTexts& texts, std::optional<ReplayError>* error) {
  GameRecord record(start, texts);
  if (error) error->reset();
  const bool twoPlayers = start.mode == GameMode::kTwoPlayers;
  for (const Move& m : moves) {
    const int k = record.Size();
    auto fail = [&](ReplayError::Kind kind) {
      if (error) *error = ReplayError{kind, k + 1};
      return record;
    };
    if (record.EndsAt(k)) return fail(ReplayError::kAfterEnd);
    GamePoint& point = record.current_;
    const bool red = RedMovesAt(start, k);
    if (!IsLegalMove(point.state.board, m, red)) return fail(ReplayError::kIllegal);
    // The computer's move is staged before it is made, as in play.
    const bool byComputer = !twoPlayers && !red;
    if (byComputer) StageComputerMove(point.state, m);
    const std::optional<Committed> done = record.Push(m, k);
    if (!done->end.Over()) PassTurn(point, red, byComputer, twoPlayers, texts);
  }
  return record;
}

std::optional<Committed> GameRecord::Push(const Move& m, int movesBefore) {
  GameState& s = current_.state;
  if (!OnBoard(m.fromFile, m.fromRank) || !OnBoard(m.toFile, m.toRank)) return std::nullopt;
  const int code = s.board[m.fromFile][m.fromRank];
  if (code == kEmpty) return std::nullopt;

  moves_.resize(cursor_);
  points_.resize(cursor_ + 1);
  evals_.resize(cursor_ + 1);
  // The point left is kept as one its mover is to move at, to be taken back to. A mode or first
  // mover chosen while the computer's move was on its way can leave the count at -1 and the
  // turn with the other side; such a point must not come back as a game that takes no press.
  GamePoint& kept = points_[cursor_];
  kept = current_;
  ForgetShown(kept);
  kept.state.plyCount = std::max(movesBefore, 0);
  const bool twoPlayers = start_.mode == GameMode::kTwoPlayers;
  if (twoPlayers) kept.state.turnSide = IsBlack(code) ? 1 : 0;

  RecordedMove rm;
  rm.move = m;
  rm.moving = code;
  rm.captured = s.board[m.toFile][m.toRank];
  rm.number = movesBefore;
  rm.byComputer = !twoPlayers && IsBlack(code);
  Committed done;
  done.line = RecordLine(s.board, m, movesBefore, notation_);
  done.row = StoreRecordLine(current_.recordLines, movesBefore, done.line);
  PlayMove(s.board, m);
  done.end = EndAfterMove(s.board, IsRed(code));
  s.plyCount = movesBefore + 1;
  s.selFile = 0;
  s.selRank = 0;
  rm.line = done.line;
  rm.end = done.end;

  moves_.push_back(std::move(rm));
  points_.emplace_back();
  evals_.emplace_back();
  ++cursor_;
  result_ = GameResult::kOngoing;
  return done;
}

GamePoint GameRecord::PointAt(int k) const {
  GamePoint point = k == cursor_ ? current_ : points_[k];
  point.recordLines = RowsAt(k);
  point.state.selFile = 0;
  point.state.selRank = 0;
  return point;
}

RecordRows GameRecord::RowsAt(int k) const {
  RecordRows rows = startRows_;
  for (int j = 0; j < k; ++j) StoreRecordLine(rows, moves_[j].number, moves_[j].line);
  return rows;
}

std::vector<std::string> GameRecord::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(moves_.size());
  for (const RecordedMove& m : moves_) lines.push_back(m.line);
  return lines;
}

void GameRecord::SetNotation(RecordNotation notation) {
  if (notation == notation_) return;
  notation_ = notation;
  // Each line keeps its number, which a game whose count was lost need not have from its
  // place; the rest is written from the board before the move.
  for (int k = 0; k < Size(); ++k) {
    RecordedMove& m = moves_[k];
    const std::string number = m.line.substr(0, m.line.find(':') + 1);
    std::string line = RecordLine(PositionAt(k).board, m.move, 0, notation);
    line.replace(0, line.find(':') + 1, number);
    m.line = std::move(line);
  }
  current_.recordLines = RowsAt(cursor_);
}

GameResult GameRecord::Result() const {
  if (cursor_ > 0 && moves_[cursor_ - 1].end.Over()) return moves_[cursor_ - 1].end.result;
  return result_;
}

void GameRecord::SetEvals(std::vector<std::optional<PositionEval>> evals) {
  evals.resize(points_.size());
  evals_ = std::move(evals);
}

bool GameRecord::IsPlayerPoint(int k) const {
  if (k < 0 || k > Size() || EndsAt(k)) return false;
  return start_.mode == GameMode::kTwoPlayers || RedMovesAt(start_, k);
}

int GameRecord::UndoTarget() const {
  for (int k = cursor_ - 1; k >= 0; --k)
    if (IsPlayerPoint(k)) return k;
  return -1;
}

int GameRecord::RedoTarget() const {
  for (int k = cursor_ + 1; k <= Size(); ++k)
    if (IsPlayerPoint(k)) return k;
  return -1;
}

void GameRecord::Leave(int target) {
  GamePoint& kept = points_[cursor_];
  kept = std::move(current_);
  ForgetShown(kept);
  if (target < cursor_) result_ = GameResult::kOngoing;
  cursor_ = target;
  current_ = std::move(points_[target]);
  current_.recordLines = RowsAt(target);
}

bool GameRecord::Undo() {
  const int target = UndoTarget();
  if (target < 0) return false;
  Leave(target);
  return true;
}

bool GameRecord::Redo() {
  const int target = RedoTarget();
  if (target < 0) return false;
  Leave(target);
  return true;
}

bool GameRecord::GoTo(int k) {
  if (k < 0 || k > Size()) return false;
  int target = k;
  while (target >= 0 && !IsPlayerPoint(target)) --target;
  if (target < 0) target = k + 1;
  while (target <= Size() && !IsPlayerPoint(target)) ++target;
  if (target > Size()) return false;
  if (target != cursor_) Leave(target);
  return true;
}

}  // namespace sorveta
