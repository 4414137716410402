#include "record/game_record.h"

#include <map>

#include "engine/threat.h"
#include "record/move_notation.h"
#include "rules/legality.h"
#include "rules/notation.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

GamePoint PointAt(const GameSnapshot& snapshot) {
  GamePoint point;
  RestoreSnapshot(snapshot, point);
  return point;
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

std::string RecordLine(const Grid& board, const HalfMove& m, int movesBefore,
                       RecordNotation notation) {
  if (notation == RecordNotation::kBook)
    return MoveNumber(movesBefore) + BookMoveText(board, m, BookScript::kRecord);
  GameState s;
  s.board = board;
  return MoveText(s, movesBefore, m.fromFile, m.fromRank, m.toFile, m.toRank);
}

Committed CommitHalfMove(GamePoint& point, const HalfMove& m, int movesBefore,
                         RecordNotation notation) {
  GameState& s = point.state;
  Committed done;
  done.line = RecordLine(s.board, m, movesBefore, notation);
  done.row = StoreRecordLine(point.recordLines, movesBefore, done.line);
  Grid& board = s.board;
  board[m.toFile][m.toRank] = board[m.fromFile][m.fromRank];
  board[m.fromFile][m.fromRank] = kEmpty;
  done.outcome = CheckGenerals(board);
  return done;
}

GameSnapshot TakeSnapshot(const GamePoint& point) {
  const GameState& s = point.state;
  GameSnapshot p;
  p.board = s.board;
  p.history1 = s.history1;
  p.history2 = s.history2;
  p.plyCount = s.plyCount;
  p.turnSide = s.turnSide;
  p.computerTurn = s.computerTurn;
  p.searchDepth = s.searchDepth;
  p.compFromFile = s.compFromFile;
  p.compFromRank = s.compFromRank;
  p.compToFile = s.compToFile;
  p.compToRank = s.compToRank;
  p.recordLines = point.recordLines;
  p.statusText = point.statusText;
  return p;
}

void RestoreSnapshot(const GameSnapshot& p, GamePoint& point) {
  GameState& s = point.state;
  s.board = p.board;
  s.history1 = p.history1;
  s.history2 = p.history2;
  s.plyCount = p.plyCount;
  s.turnSide = p.turnSide;
  s.computerTurn = p.computerTurn;
  s.searchDepth = p.searchDepth;
  s.compFromFile = p.compFromFile;
  s.compFromRank = p.compFromRank;
  s.compToFile = p.compToFile;
  s.compToRank = p.compToRank;
  point.recordLines = p.recordLines;
  point.statusText = p.statusText;
  s.selFile = 0;
  s.selRank = 0;
}

GameRecord::GameRecord(const RecordStart& start, const StatusTexts& texts)
    : start_(start), texts_(texts) {
  GameSnapshot first;
  first.board = start.board;
  const bool twoPlayers = start.mode == GameMode::kTwoPlayers;
  first.turnSide = twoPlayers && start.blackFirst ? 1 : 0;
  if (twoPlayers)
    first.statusText = start.blackFirst ? texts.blackToMove : texts.redToMove;
  else if (!start.blackFirst)
    first.statusText = texts.yourTurnNewGame;
  points_.push_back(first);
  evals_.emplace_back();
}

GameRecord GameRecord::Replay(const RecordStart& start, const std::vector<HalfMove>& moves,
                              const StatusTexts& texts, std::optional<ReplayError>* error) {
  GameRecord record(start, texts);
  if (error) error->reset();
  for (const HalfMove& m : moves) {
    const int k = record.Size();
    auto fail = [&](ReplayError::Kind kind) {
      if (error) *error = ReplayError{kind, k + 1};
      return record;
    };
    if (record.EndsAt(k)) return fail(ReplayError::kAfterEnd);
    const GameSnapshot& point = record.points_.back();
    const bool red = RedMovesAt(start, k);
    if (!IsLegalMove(point.board, m, red)) return fail(ReplayError::kIllegal);
    record.Append(PointAt(point), m, start.mode == GameMode::kComputer && !red, false);
    record.cursor_ = record.Size();
  }
  return record;
}

void GameRecord::Append(const GamePoint& before, const HalfMove& m, bool byComputer, bool staged) {
  const GameState& b = before.state;
  RecordedMove rm;
  rm.move = m;
  rm.moving = b.board[m.fromFile][m.fromRank];
  rm.captured = b.board[m.toFile][m.toRank];
  rm.byComputer = byComputer;

  GamePoint after = before;
  GameState& s = after.state;
  Committed done = CommitHalfMove(after, m, b.plyCount, notation_);
  rm.line = std::move(done.line);
  rm.outcome = done.outcome;
  ++s.plyCount;
  s.selFile = 0;
  s.selRank = 0;
  if (rm.outcome == kPlayOn) {
    if (byComputer) {
      // The computer keeps the positions it made, to avoid making them again.
      if (!staged) {
        s.history2 = s.history1;
        s.history1 = s.board;
      }
      s.compFromFile = m.fromFile;
      s.compFromRank = m.fromRank;
      s.compToFile = m.toFile;
      s.compToRank = m.toRank;
      s.computerTurn = 0;
      after.statusText = RedGeneralThreatened(s.board) ? texts_.check : texts_.yourTurn;
    } else if (start_.mode == GameMode::kTwoPlayers) {
      const bool red = IsRed(rm.moving);
      s.turnSide = red ? 1 : 0;
      after.statusText = red ? texts_.blackToMove : texts_.redToMove;
    } else {
      s.computerTurn = 1;
    }
  }
  moves_.push_back(std::move(rm));
  points_.push_back(TakeSnapshot(after));
  evals_.emplace_back();
}

std::vector<std::string> GameRecord::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(moves_.size());
  for (const RecordedMove& m : moves_) lines.push_back(m.line);
  return lines;
}

void GameRecord::SetNotation(RecordNotation notation, RecordRows* shown) {
  if (notation == notation_) return;
  notation_ = notation;
  // Each line keeps its number, which a game whose count was lost need not have from its
  // place; the rest is written from the board before the move.
  std::map<std::string, std::string> rewritten;
  for (std::size_t k = 0; k < moves_.size(); ++k) {
    RecordedMove& m = moves_[k];
    const std::string number = m.line.substr(0, m.line.find(':') + 1);
    std::string line = RecordLine(points_[k].board, m.move, 0, notation);
    line.replace(0, line.find(':') + 1, number);
    rewritten[m.line + "    "] = line + "    ";
    m.line = std::move(line);
  }
  auto rewrite = [&rewritten](RecordRows& rows) {
    for (std::string& row : rows)
      if (const auto it = rewritten.find(row); it != rewritten.end()) row = it->second;
  };
  for (GameSnapshot& point : points_) rewrite(point.recordLines);
  if (shown) rewrite(*shown);
}

GameResult GameRecord::Result() const {
  if (cursor_ > 0) {
    const RecordedMove& last = moves_[cursor_ - 1];
    if (last.outcome != kPlayOn) {
      // Taking a general wins; leaving the generals facing loses.
      const bool redMoved = IsRed(last.moving);
      const bool redWins = (last.outcome == kGeneralMissing) == redMoved;
      return redWins ? GameResult::kRedWins : GameResult::kBlackWins;
    }
  }
  return result_;
}

void GameRecord::SetEvals(std::vector<std::optional<PositionEval>> evals) {
  evals.resize(points_.size());
  evals_ = std::move(evals);
}

bool GameRecord::Push(const GamePoint& before, const HalfMove& m) {
  const GameState& stateBefore = before.state;
  if (!OnBoard(m.fromFile, m.fromRank) || !OnBoard(m.toFile, m.toRank)) return false;
  const int code = stateBefore.board[m.fromFile][m.fromRank];
  if (code == kEmpty) return false;
  const bool byComputer = start_.mode == GameMode::kComputer && IsBlack(code);
  // The computer has already put the position after its move into history1 when it staged it.
  Grid after = stateBefore.board;
  after[m.toFile][m.toRank] = code;
  after[m.fromFile][m.fromRank] = kEmpty;
  const bool staged = byComputer && SamePosition(stateBefore.history1, after);

  moves_.resize(cursor_);
  points_.resize(cursor_ + 1);
  evals_.resize(cursor_ + 1);
  points_[cursor_] = TakeSnapshot(before);
  Append(before, m, byComputer, staged);
  ++cursor_;
  result_ = GameResult::kOngoing;
  return true;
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

void GameRecord::Leave(GamePoint& point, int target) {
  points_[cursor_] = TakeSnapshot(point);
  if (target < cursor_) result_ = GameResult::kOngoing;
  cursor_ = target;
  RestoreSnapshot(points_[target], point);
}

bool GameRecord::Undo(GamePoint& state) {
  const int target = UndoTarget();
  if (target < 0) return false;
  Leave(state, target);
  return true;
}

bool GameRecord::Redo(GamePoint& state) {
  const int target = RedoTarget();
  if (target < 0) return false;
  Leave(state, target);
  return true;
}

bool GameRecord::GoTo(int k, GamePoint& state) {
  if (k < 0 || k > Size()) return false;
  int target = k;
  while (target >= 0 && !IsPlayerPoint(target)) --target;
  if (target < 0) target = k + 1;
  while (target <= Size() && !IsPlayerPoint(target)) ++target;
  if (target > Size()) return false;
  if (target != cursor_) Leave(state, target);
  return true;
}

}  // namespace sorveta
