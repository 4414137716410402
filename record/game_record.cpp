/*
 * Keeps a game as a tree of moves and lets a player step along one line through it. line_ holds
 * the node ids of that line from the root, points_ a game state for each of them, and cursor_ the
 * place shown. The state shown lives in current_, and its slot in points_ may be stale until Park
 * puts it back, so code that changes the line parks first or reads current_ instead. Stored states
 * leave out their record rows, which RowsAt rebuilds from the moves. Changes to the content draw a
 * new revision; moving the cursor does not.
 */
#include "record/game_record.h"

#include <algorithm>
#include <atomic>

#include "engine/level_search.h"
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

// Revisions are drawn from one count for every record, so that two records, or a record and the
// one that replaced it, never share one unless one is a copy of the other.
int NextRevision() {
  static std::atomic<int> count{0};
  return ++count;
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

std::string RecordLine(const Grid& board, const Move& m, int movesBefore, RecordNotation notation) {
  if (notation == RecordNotation::kBook)
    return MoveNumber(movesBefore) + BookMoveText(board, m, BookScript::kRecord);
  GameState s;
  s.board = board;
  return MoveText(s, movesBefore, m.fromFile, m.fromRank, m.toFile, m.toRank);
}

bool PlayerGeneralThreatened(const Grid& board, bool playerBlack) {
  // Black's general is threatened as red's is on the board seen from black.
  return RedGeneralThreatened(playerBlack ? MirrorBoard(board) : board);
}

// The board must already hold the move. After the computer's move the player is told of check or
// of the turn; after the player's own move against it, the computer's turn is set and the status
// text stays; otherwise turnSide is switched, 1 for black.
void PassTurn(GamePoint& point, bool redMoved, bool byComputer, bool twoPlayers,
              const StatusTexts& texts, bool playerBlack) {
  GameState& s = point.state;
  if (byComputer) {
    s.computerTurn = 0;
    point.statusText = PlayerGeneralThreatened(s.board, playerBlack) ? texts.check : texts.yourTurn;
  } else if (redMoved != playerBlack && !twoPlayers) {
    s.computerTurn = 1;
  } else {
    s.turnSide = redMoved ? 1 : 0;
    point.statusText = redMoved ? texts.blackToMove : texts.redToMove;
  }
}

const std::string* FindTag(const GameTags& tags, std::string_view name) {
  for (const auto& [key, value] : tags)
    if (key == name) return &value;
  return nullptr;
}

void SetTag(GameTags& tags, std::string_view name, std::string value) {
  for (auto& [key, old] : tags)
    if (key == name) {
      old = std::move(value);
      return;
    }
  tags.emplace_back(std::string(name), std::move(value));
}

std::map<std::string, std::string> TagsByName(const GameTags& tags) {
  return {tags.begin(), tags.end()};
}

GameRecord::GameRecord(const RecordStart& start, const StatusTexts& texts)
    : start_(start), texts_(texts), points_(1), revision_(NextRevision()) {
  current_.state.board = start.board;
  const bool twoPlayers = start.mode == GameMode::kTwoPlayers;
  // Against the computer the side a press moves is the player's, all game long.
  current_.state.turnSide = (twoPlayers ? start.blackFirst : start.playerBlack) ? 1 : 0;
  if (twoPlayers)
    current_.statusText = start.blackFirst ? texts.blackToMove : texts.redToMove;
  else if (start.blackFirst == start.playerBlack)
    current_.statusText = texts.yourTurnNewGame;
}

void GameRecord::Restart(const RecordStart& start) {
  start_ = start;
  tree_ = GameTree();
  tags_.clear();
  line_.assign(1, GameTree::kRoot);
  points_.assign(1, GamePoint{});
  // The rows on show become the base that RowsAt writes the new game's lines over; current_ itself
  // is only read here.
  startRows_ = current_.recordLines;
  cursor_ = 0;
  result_ = GameResult::kOngoing;
  Changed();
}

GameRecord GameRecord::Replay(const RecordStart& start, const std::vector<Move>& moves,
                              const StatusTexts& texts, std::optional<ReplayError>* error) {
  GameTree tree;
  tree.AddMoves(GameTree::kRoot, moves);
  return FromTree(start, tree, texts, error, nullptr);
}

// Copies source move by move, keeping what can be played from start, and returns the record
// standing at the end of its line. A bad move on the main line goes to error; one in a variation
// removes that variation and is listed in dropped. The two trees number their nodes separately, so
// a frame carries both ids.
GameRecord GameRecord::FromTree(const RecordStart& start, const GameTree& source,
                                const StatusTexts& texts, std::optional<ReplayError>* error,
                                std::vector<DroppedLine>* dropped) {
  GameRecord record(start, texts);
  if (error) error->reset();
  GameTree& tree = record.tree_;
  tree.Reserve(source.Capacity());
  tree.Notes(GameTree::kRoot) = source.Node(GameTree::kRoot).notes;
  // Depth first with a stack of its own, as a line may run to thousands of moves; each frame is
  // a node of both trees and the board it stands for.
  struct Frame {
    int from;
    int to;
    Grid board;
    int k;
  };
  std::vector<Frame> stack{{GameTree::kRoot, GameTree::kRoot, start.board, 0}};
  std::vector<bool> dead;  // nodes of the record's tree in a variation left out
  auto isDead = [&](int id) { return id < static_cast<int>(dead.size()) && dead[id]; };
  while (!stack.empty()) {
    Frame frame = std::move(stack.back());
    stack.pop_back();
    // Side branches of a variation may still wait on the stack when a move deeper in it gets the
    // whole variation cut; going on with them would hang moves on detached nodes.
    if (isDead(frame.to)) continue;
    const std::vector<int>& children = source.Node(frame.from).children;
    const bool ended = frame.to != GameTree::kRoot && tree.Node(frame.to).rec.end.Over();
    const bool red = RedMovesAt(start, frame.k);
    std::vector<Frame> next;
    for (std::size_t i = 0; i < children.size(); ++i) {
      const TreeNode& child = source.Node(children[i]);
      const Move& m = child.rec.move;
      if (!ended && IsLegalMove(frame.board, m, red)) {
        Frame f{children[i], 0, frame.board, frame.k + 1};
        RecordedMove rec = record.Recorded(frame.board, m, frame.k);
        PlayMove(f.board, m);
        f.to = tree.Add(frame.to, std::move(rec));
        tree.Notes(f.to) = child.notes;
        next.push_back(std::move(f));
        continue;
      }
      const ReplayError::Kind kind = ended ? ReplayError::kAfterEnd : ReplayError::kIllegal;
      // The first child continues its parent's line. When it fails on the main line, the
      // variations beside it are still tried.
      if (i == 0 && tree.OnMainLine(frame.to)) {
        if (error) *error = ReplayError{kind, frame.k + 1};
        continue;
      }
      // The variation holding the move goes: the move itself when it begins one.
      const int first = i == 0 ? tree.VariationOf(frame.to) : -1;
      if (dropped) {
        DroppedLine line;
        line.first = first >= 0 ? tree.Node(first).rec.move : m;
        // If the bad move is the 12th half-move and its variation began at the 9th, halfMove is 12
        // and firstHalfMove 9; if the bad move itself begins the variation, the two are equal.
        line.firstHalfMove = first >= 0 ? tree.Depth(first) : frame.k + 1;
        line.bad = m;
        line.halfMove = frame.k + 1;
        line.kind = kind;
        dropped->push_back(line);
      }
      if (first >= 0) {
        tree.Cut(first);
        dead.resize(tree.Capacity());
        std::vector<int> doomed{first};
        while (!doomed.empty()) {
          const int id = doomed.back();
          doomed.pop_back();
          dead[id] = true;
          for (int c : tree.Node(id).children) doomed.push_back(c);
        }
        next.clear();
        break;
      }
    }
    // The first child last onto the stack, so that the main line is walked first.
    for (auto it = next.rbegin(); it != next.rend(); ++it) stack.push_back(std::move(*it));
  }
  record.line_ = tree.LineFrom(GameTree::kRoot);
  record.points_.resize(record.line_.size());
  if (record.Size() > 0) {
    // ReplayFrom takes a copy of the start point, so current_ must still be whole here; it moves
    // into slot 0 only afterwards, and the last point then becomes the one shown.
    record.ReplayFrom(0, record.current_);
    record.points_[0] = std::move(record.current_);
    ForgetShown(record.points_[0]);
    record.cursor_ = record.Size();
    record.current_ = std::move(record.points_[record.cursor_]);
  }
  record.current_.recordLines = record.RowsAt(record.cursor_);
  return record;
}

// Takes the board before the move: the moving and captured pieces are read from it, and only the
// game's end is judged on the board after it.
RecordedMove GameRecord::Recorded(const Grid& board, const Move& m, int movesBefore) const {
  RecordedMove rec;
  rec.move = m;
  rec.moving = board[m.fromFile][m.fromRank];
  rec.captured = board[m.toFile][m.toRank];
  rec.number = movesBefore;
  rec.byComputer = ByComputer(start_, rec.moving);
  rec.line = RecordLine(board, m, movesBefore, notation_);
  rec.end = EndAfterMove(After(board, m), IsRed(rec.moving));
  return rec;
}

// Turns the point before a move into the one after it. The computer's move is staged while the
// board still shows the position before it. A move that ends the game does not pass the turn, so
// the status text stays.
void GameRecord::Advance(GamePoint& point, const RecordedMove& rec) const {
  ForgetShown(point);
  GameState& s = point.state;
  if (rec.byComputer) StageComputerMove(s, rec.move);
  PlayMove(s.board, rec.move);
  s.plyCount = rec.number + 1;
  if (!rec.end.Over())
    PassTurn(point, IsRed(rec.moving), rec.byComputer, start_.mode == GameMode::kTwoPlayers,
             texts_, start_.playerBlack);
}

// Checks only that both points are on the board and a piece stands on the first; legality is not
// tested here. The move is made in current_, but the turn is not passed there: PassTurn works on a
// copy, for the points replayed after it.
std::optional<Committed> GameRecord::Push(const Move& m, int movesBefore) {
  GameState& s = current_.state;
  if (!OnBoard(m.fromFile, m.fromRank) || !OnBoard(m.toFile, m.toRank)) return std::nullopt;
  const int code = s.board[m.fromFile][m.fromRank];
  if (code == kEmpty) return std::nullopt;

  // The point left is kept as one its mover is to move at, to be taken back to. A mode or first
  // mover chosen while the computer's move was on its way can leave the count at -1 and the
  // turn with the other side; such a point must not come back as a game that takes no press.
  GamePoint& kept = points_[cursor_];
  kept = current_;
  ForgetShown(kept);
  kept.state.plyCount = std::max(movesBefore, 0);
  if (start_.mode == GameMode::kTwoPlayers) kept.state.turnSide = IsBlack(code) ? 1 : 0;

  RecordedMove rec = Recorded(s.board, m, movesBefore);
  Committed done{rec.line, 0, rec.end};
  const int here = line_[cursor_];
  int child = tree_.ChildWith(here, m);
  // A new move has a negative child, which matches no entry of line_. When the line already went
  // on with this move, its later points stay as they are.
  const bool alongLine = cursor_ < Size() && line_[cursor_ + 1] == child;
  if (child < 0) {
    child = tree_.Add(here, std::move(rec));
  } else {
    // The move the tree holds is made again as it is made now; what was said of it stays.
    tree_.Rec(child) = std::move(rec);
  }
  tree_.Visit(child);
  tree_.MakeMainLine(child);
  Changed();

  done.row = StoreRecordLine(current_.recordLines, movesBefore, done.line);
  PlayMove(s.board, m);
  s.plyCount = movesBefore + 1;
  s.selFile = 0;
  s.selRank = 0;
  ++cursor_;
  result_ = GameResult::kOngoing;
  if (!alongLine) {
    // The line goes on as the tree does from the move made; the points after it are replayed
    // from the point as the turn will pass it.
    line_.resize(cursor_);
    // LineFrom begins with child itself. If cursor_ has just gone from 4 to 5, line_ keeps entries
    // 0 to 4 and child becomes entry 5.
    const std::vector<int> rest = tree_.LineFrom(child);
    line_.insert(line_.end(), rest.begin(), rest.end());
    points_.resize(line_.size());
    if (Size() > cursor_) {
      GamePoint from = current_;
      const RecordedMove& made = tree_.Node(child).rec;
      if (!made.end.Over())
        PassTurn(from, IsRed(made.moving), made.byComputer, start_.mode == GameMode::kTwoPlayers,
                 texts_, start_.playerBlack);
      ReplayFrom(cursor_, std::move(from));
    }
  }
  return done;
}

// from is point k, taken by value; each round turns it into the next point and stores a copy.
// line_ and points_ must already have their new, equal length.
void GameRecord::ReplayFrom(int k, GamePoint from) {
  for (int j = k + 1; j <= Size(); ++j) {
    Advance(from, Moves()[j - 1]);
    points_[j] = from;
  }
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
  const LineMoves moves = Moves();
  for (int j = 0; j < k; ++j) StoreRecordLine(rows, moves[j].number, moves[j].line);
  return rows;
}

Grid GameRecord::BoardAt(int node) const {
  Grid board = start_.board;
  for (int id : tree_.PathTo(node))
    if (id != GameTree::kRoot) PlayMove(board, tree_.Node(id).rec.move);
  return board;
}

std::vector<std::string> GameRecord::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(Size());
  for (const RecordedMove& m : Moves()) lines.push_back(m.line);
  return lines;
}

void GameRecord::SetNotation(RecordNotation notation) {
  if (notation == notation_) return;
  notation_ = notation;
  // Each line keeps its number, which a game whose count was lost need not have from its
  // place; the rest is written from the board before the move.
  std::vector<std::pair<int, Grid>> stack{{GameTree::kRoot, start_.board}};
  while (!stack.empty()) {
    auto [id, board] = std::move(stack.back());
    stack.pop_back();
    for (int child : tree_.Node(id).children) {
      RecordedMove& m = tree_.Rec(child);
      // The text up to the colon is kept, so the 0 passed to RecordLine never shows. Without a
      // colon, find gives npos and npos + 1 wraps to 0: the number is then empty and nothing is
      // replaced.
      const std::string number = m.line.substr(0, m.line.find(':') + 1);
      std::string line = RecordLine(board, m.move, 0, notation);
      line.replace(0, line.find(':') + 1, number);
      m.line = std::move(line);
      stack.emplace_back(child, After(board, m.move));
    }
  }
  Changed();
  current_.recordLines = RowsAt(cursor_);
}

// An ending reached on the tree's main line outweighs what SetResult stored, even while another
// line is shown.
GameResult GameRecord::Result() const {
  const int last = tree_.MainLine().back();
  if (last != GameTree::kRoot && tree_.Node(last).rec.end.Over())
    return tree_.Node(last).rec.end.result;
  return result_;
}

std::vector<std::optional<PositionEval>> GameRecord::Evals() const {
  std::vector<std::optional<PositionEval>> evals;
  evals.reserve(line_.size());
  for (int id : line_) evals.push_back(tree_.Node(id).notes.eval);
  return evals;
}

void GameRecord::SetEvals(std::vector<std::optional<PositionEval>> evals) {
  // One verdict per point, the start included. A shorter list is padded with nothing, which clears
  // the old verdicts there; nodes off the line keep theirs.
  evals.resize(line_.size());
  for (std::size_t k = 0; k < line_.size(); ++k) tree_.Notes(line_[k]).eval = evals[k];
  Changed();
}

void GameRecord::SetNotes(int node, MoveNotes notes) {
  tree_.Notes(node) = std::move(notes);
  Changed();
}

void GameRecord::SetTimeControl(std::optional<TimeControl> control) {
  control_ = std::move(control);
  Changed();
}

std::optional<ClockReading> GameRecord::ClocksAt(int k) const {
  if (!control_) return std::nullopt;
  ClockReading clocks = StartingClocks(*control_);
  for (int i = 0; i < k && i < Size(); ++i) {
    const MoveNotes& notes = tree_.Node(line_[i + 1]).notes;
    const int side = RedMovesAt(start_, i) ? 0 : 1;
    SideClock& clock = clocks[side];
    // The time spent is charged first, then a clock reading in the notes overrides the main time.
    // When Charge gives nothing, the clock falls to a default SideClock.
    if (notes.spent) clock = Charge(control_->sides[side], clock, *notes.spent).value_or(SideClock{});
    if (notes.clock) clock.main = *notes.clock;
  }
  return clocks;
}

void GameRecord::SetTags(GameTags tags) {
  tags_ = std::move(tags);
  Changed();
}

void GameRecord::SetResult(GameResult result) {
  result_ = result;
  Changed();
}

void GameRecord::Changed() { revision_ = NextRevision(); }

bool GameRecord::IsPlayerPoint(int k) const {
  if (k < 0 || k > Size() || EndsAt(k)) return false;
  // Against the computer, a red player whose side begins may act at points 0, 2, 4 and so on; with
  // two players any point that does not end the game will do.
  return start_.mode == GameMode::kTwoPlayers || RedMovesAt(start_, k) != start_.playerBlack;
}

// Against the computer this takes back a pair of moves: from point 4, point 3 is the computer's to
// move at, so the target is 2.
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

// Looks back from k first, then forward. With a black player and red to begin, point 0 is red's,
// so k = 0 gives 1, or -1 when the line has no moves.
int GameRecord::PlayerPointNear(int k) const {
  int target = k;
  while (target >= 0 && !IsPlayerPoint(target)) --target;
  if (target < 0) target = k + 1;
  while (target <= Size() && !IsPlayerPoint(target)) ++target;
  return target > Size() ? -1 : target;
}

// Goes in a pair with Unpark: in between, current_ is moved from and points_ is complete, which is
// when FollowLineThrough may rebuild the line.
void GameRecord::Park() {
  GamePoint& kept = points_[cursor_];
  kept = std::move(current_);
  ForgetShown(kept);
}

void GameRecord::Unpark(int target) {
  cursor_ = target;
  current_ = std::move(points_[target]);
  current_.recordLines = RowsAt(target);
}

void GameRecord::Leave(int target) {
  Park();
  Unpark(target);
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
  const int target = PlayerPointNear(k);
  if (target < 0) return false;
  if (target != cursor_) Leave(target);
  return true;
}

// A node below Capacity may still have been cut, so each step up must find the node among its
// parent's children; a cut anywhere on the way makes this false.
bool GameRecord::InTree(int node) const {
  if (node < 0 || node >= tree_.Capacity()) return false;
  for (int id = node; id != GameTree::kRoot; id = tree_.Node(id).parent) {
    const std::vector<int>& siblings = tree_.Node(tree_.Node(id).parent).children;
    if (std::find(siblings.begin(), siblings.end(), id) == siblings.end()) return false;
  }
  return true;
}

void GameRecord::FollowLineThrough(int node, bool firstChildren) {
  std::vector<int> line = tree_.PathTo(node);
  const std::vector<int> rest = tree_.LineFrom(node, firstChildren);
  for (std::size_t i = 1; i < line.size(); ++i) tree_.Visit(line[i]);
  for (std::size_t i = 1; i < rest.size(); ++i) tree_.Visit(rest[i]);
  line.insert(line.end(), rest.begin() + 1, rest.end());
  // Both lines begin at the root, so same is at least 1. For nodes 0 1 2 3 against 0 1 5 6 it is
  // 2: points 0 and 1 are kept and the replay starts from point 1.
  std::size_t same = 0;
  while (same < line.size() && same < line_.size() && line[same] == line_[same]) ++same;
  line_ = std::move(line);
  points_.resize(line_.size());
  if (same < line_.size()) ReplayFrom(static_cast<int>(same) - 1, points_[same - 1]);
}

bool GameRecord::GoToNode(int node, bool mainLineOn) {
  if (!InTree(node)) return false;
  // Read before Park so that the old place can be found again by its depth when the new line has
  // no point to show.
  const int from = CurrentNode();
  Park();
  FollowLineThrough(node, mainLineOn);
  const int target = PlayerPointNear(tree_.Depth(node));
  if (target < 0) {
    // No point of the line may be shown: the line and the point stay as they were.
    FollowLineThrough(from);
    Unpark(tree_.Depth(from));
    return false;
  }
  Unpark(target);
  return true;
}

void GameRecord::MakeMainLine(int node) {
  if (!InTree(node)) return;
  tree_.MakeMainLine(node);
  Changed();
}

std::optional<CutBranch> GameRecord::CutBranchAt(int node) {
  if (node == GameTree::kRoot || !InTree(node)) return std::nullopt;
  const int k = tree_.Depth(node);
  const bool onLine = k <= Size() && line_[k] == node;
  const int parent = tree_.Node(node).parent;
  if (onLine) Park();
  const CutBranch cut = tree_.Cut(node);
  Changed();
  if (onLine) {
    FollowLineThrough(parent);
    // Cutting half-move 5 with the cursor at 8 aims at point 4; with the cursor at 2, at point 2.
    // If no point suits the player, k - 1 is shown regardless.
    int target = PlayerPointNear(std::min(k - 1, cursor_));
    if (target < 0) target = k - 1;
    Unpark(target);
  }
  return cut;
}

void GameRecord::RestoreBranch(const CutBranch& cut) {
  tree_.Restore(cut);
  Changed();
  GoToNode(cut.node);
}

// Returns the first node added, or -1 when none was. Moves already in the tree are followed
// without a legality check; an illegal new move or an ended game stops the walk, and what was
// added before it stays. The cursor does not move.
int GameRecord::AddLine(int node, const std::vector<Move>& moves) {
  if (!InTree(node)) return -1;
  Grid board = BoardAt(node);
  int k = tree_.Depth(node);
  int at = node;
  int first = -1;
  for (const Move& m : moves) {
    if (at != GameTree::kRoot && tree_.Node(at).rec.end.Over()) break;
    int child = tree_.ChildWith(at, m);
    if (child < 0) {
      if (!IsLegalMove(board, m, RedMovesAt(start_, k))) break;
      child = tree_.Add(at, Recorded(board, m, k));
      if (first < 0) first = child;
    }
    PlayMove(board, m);
    ++k;
    at = child;
  }
  if (first >= 0) {
    Changed();
    ExtendLine();
  }
  return first;
}

void GameRecord::ExtendLine() {
  const int last = Size();
  const std::vector<int> rest = tree_.LineFrom(line_.back());
  if (rest.size() == 1) return;
  line_.insert(line_.end(), rest.begin() + 1, rest.end());
  points_.resize(line_.size());
  // When the cursor stood at the old end, its slot may be stale, so the replay starts from
  // current_.
  ReplayFrom(last, last == cursor_ ? current_ : points_[last]);
}

}  // namespace sorveta
