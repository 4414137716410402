#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/game_analysis.h"
#include "record/game_tree.h"
#include "record/iccs.h"
#include "rules/game_clock.h"
#include "rules/game_end.h"
#include "rules/game_state.h"
#include "rules/legality.h"
#include "rules/notation.h"

namespace sorveta {

enum class GameMode { kTwoPlayers, kComputer };

// How a game began: the position before its first half-move and who was to make it.
struct RecordStart {
  Grid board{};
  GameMode mode = GameMode::kComputer;
  bool blackFirst = false;   // black made the first half-move
  bool playerBlack = false;  // against the computer: the player has black, the computer red
};

// Whether the computer made a half-move of this piece's side in a game with this start.
inline bool ByComputer(const RecordStart& start, int moving) {
  return start.mode == GameMode::kComputer && IsBlack(moving) != start.playerBlack;
}

// Which of the three start positions a board is, if any.
std::optional<Handicap> HandicapOf(const Grid& board);

// How the record lines name files: red's counted from the screen's left as the record always
// has (black's from the left too, which is black's right), or as books write them, each side's
// from its own right, with 前/後 for two pieces of a kind on one file.
enum class RecordNotation { kScreen, kBook };

// The game as it stands at one moment: the rules' state, the status line and the ten record
// rows beside the board. Only the point the game stands at holds its rows; any other point's are
// a function of the moves (GameRecord::RowsAt).
struct GamePoint {
  GameState state;
  std::string statusText;
  RecordRows recordLines;
  bool operator==(const GamePoint&) const = default;
};

// What the commit of a half-move wrote and decided: its record line (without its trailer), the
// row it went to (1..10) and how the game stands after it.
struct Committed {
  std::string line;
  int row = 0;
  GameEnd end;
};

// The record line of a half-move without its trailer, from the board before it: "001:炮八平五",
// or in book notation "001:炮二平五".
std::string RecordLine(const Grid& board, const Move& move, int movesBefore,
                       RecordNotation notation);

// The status lines a replayed point shows; the window supplies its own texts.
struct StatusTexts {
  std::string redToMove;        // two players, red to move
  std::string blackToMove;      // two players, black to move
  std::string yourTurnNewGame;  // against the computer, the player opens
  std::string yourTurn;         // after the computer's move
  std::string check;            // after the computer's move that attacks the red general
};

// Whether the other side can take the player's general now: red's, or black's when the player
// has black, judged as the computer's check on red always is.
bool PlayerGeneralThreatened(const Grid& board, bool playerBlack);

// The turn passes after a half-move that did not end the game, as play passes it: after the
// computer's move (staged before it was made) the player's turn, told of a check; after the
// player's move against the computer (red's, or black's when the player has black) the
// computer's turn; else the other side's, two players each.
void PassTurn(GamePoint& point, bool redMoved, bool byComputer, bool twoPlayers,
              const StatusTexts& texts, bool playerBlack = false);

// Whether red makes the half-move after k half-moves of a game with this start.
inline bool RedMovesAt(const RecordStart& start, int k) { return (k % 2 == 0) != start.blackFirst; }

// Why a replay stopped: the 1-based half-move and what was wrong with it.
struct ReplayError {
  enum Kind { kIllegal, kAfterEnd };
  Kind kind = kIllegal;
  int halfMove = 0;
};

// The tags a game file gives, in the order read or written ("Event", "Red", ...).
using GameTags = std::vector<std::pair<std::string, std::string>>;
// The value of a tag; nullptr when the game has none.
const std::string* FindTag(const GameTags& tags, std::string_view name);
// Sets a tag in place, or adds it last.
void SetTag(GameTags& tags, std::string_view name, std::string value);
// The tags by name; of a name given twice, the first.
std::map<std::string, std::string> TagsByName(const GameTags& tags);

// A variation left out of a game read, and why: the half-moves from the start to its first move
// and to the faulty one (1-based), and what was wrong with that.
struct DroppedLine {
  Move first;
  int firstHalfMove = 0;
  Move bad;
  int halfMove = 0;
  ReplayError::Kind kind = ReplayError::kIllegal;
};

// The half-moves of the line a record is on, as a sequence: Moves()[i] is the (i+1)th.
class LineMoves {
 public:
  LineMoves(const GameTree& tree, const std::vector<int>& line) : tree_(tree), line_(line) {}
  int size() const { return static_cast<int>(line_.size()) - 1; }
  bool empty() const { return size() == 0; }
  const RecordedMove& operator[](int i) const { return tree_.Node(line_[i + 1]).rec; }
  const RecordedMove& front() const { return (*this)[0]; }
  const RecordedMove& back() const { return (*this)[size() - 1]; }
  class Iterator {
   public:
    Iterator(const LineMoves& moves, int i) : moves_(&moves), i_(i) {}
    const RecordedMove& operator*() const { return (*moves_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const LineMoves* moves_;
    int i_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

 private:
  const GameTree& tree_;
  const std::vector<int>& line_;
};

// The whole game: its start, the tree of its half-moves and their variations, its tags, and the
// point the game stands at, which is the one point the game is played on. The record is on one
// line of the tree, from the start to the end of the line last gone along; Size(), Moves() and
// the points are that line's. Its other points are kept as they were when the game left them,
// so that taking moves back and replaying them restores each exactly. Point k is the game after
// k half-moves of the line. A move pushed where the line went on differently starts a new line,
// which becomes the main one; the old continuation stays as a variation.
class GameRecord {
 public:
  explicit GameRecord(const RecordStart& start = {}, const StatusTexts& texts = {});

  // Replays moves from a start, checking each with the legality routines; the first game-ending
  // move must be the last. Each move is made by Push, as in play, with the given texts.
  static GameRecord Replay(const RecordStart& start, const std::vector<Move>& moves,
                           const StatusTexts& texts, std::optional<ReplayError>* error);
  // A record of a tree of moves (only each node's move, notes and children are read), on its
  // main line at its end, each move checked as Replay checks it. A fault on the main line sets
  // `error` (its half-move counted on the main line) and gives the record up to it; a
  // variation with a fault is left out and told in `dropped`.
  static GameRecord FromTree(const RecordStart& start, const GameTree& tree,
                             const StatusTexts& texts, std::optional<ReplayError>* error,
                             std::vector<DroppedLine>* dropped);

  // Begins the record again at the point the game stands at, which becomes point 0 of a game
  // with this start; its rows stay on screen above the new game's lines. The tags go too.
  void Restart(const RecordStart& start);

  const RecordStart& Start() const { return start_; }
  // The status lines of points replayed from now on, as on another line of the tree.
  void SetStatusTexts(const StatusTexts& texts) { texts_ = texts; }
  const GameTree& Tree() const { return tree_; }
  // Changes with every change to the tree, its notes, its tags or its result (not with steps
  // along it), so that a view of the whole tree knows when to build itself again; no two records
  // share one unless one is a copy of the other.
  int Revision() const { return revision_; }
  const GameTags& Tags() const { return tags_; }
  void SetTags(GameTags tags);
  int Size() const { return static_cast<int>(line_.size()) - 1; }
  int Cursor() const { return cursor_; }
  LineMoves Moves() const { return {tree_, line_}; }
  // The node of point k of the line (0: the root) and of the point the game stands at.
  int NodeAt(int k) const { return line_[k]; }
  int CurrentNode() const { return line_[cursor_]; }
  // The line's nodes, root first.
  const std::vector<int>& Line() const { return line_; }
  // The point the game stands at (point Cursor()): the game is played on it.
  GamePoint& Current() { return current_; }
  const GamePoint& Current() const { return current_; }
  // The state at point k (0..Size()).
  const GameState& PositionAt(int k) const {
    return k == cursor_ ? current_.state : points_[k].state;
  }
  // The whole of point k, its rows as the moves write them; nothing is selected.
  GamePoint PointAt(int k) const;
  // The ten rows beside the board at point k.
  RecordRows RowsAt(int k) const;
  // The board at any node of the tree.
  Grid BoardAt(int node) const;
  // The notation of the lines; a record replayed or made new writes kScreen until told.
  RecordNotation Notation() const { return notation_; }
  // Writes every line of the tree again in `notation`, and the rows of the point the game
  // stands at with them; moves pushed later follow it. Rows of lines from before this record
  // began stay as they were.
  void SetNotation(RecordNotation notation);
  // Every record line of the line, kept moves after taken-back ones, without trailers.
  std::vector<std::string> Lines() const;
  // Whether the game ended with the move before point k.
  bool EndsAt(int k) const { return k > 0 && Moves()[k - 1].end.Over(); }
  // The result the main line's moves decide, else what SetResult said (a resignation, a file's
  // claim); a move pushed, which makes a main line, forgets what SetResult said.
  GameResult Result() const;
  void SetResult(GameResult result);
  // An engine's verdict on every point of the line (Size() + 1 entries), nothing where none was
  // made; each is its node's. SetEvals takes one entry per point: any further are dropped, any
  // missing are nothing.
  std::vector<std::optional<PositionEval>> Evals() const;
  void SetEvals(std::vector<std::optional<PositionEval>> evals);
  // The notes of a node; the root's are the game's before its first move.
  void SetNotes(int node, MoveNotes notes);
  // The time control the game is played by, if any (a file's TimeControl tag); a record made new
  // or begun again keeps it.
  const std::optional<TimeControl>& Control() const { return control_; }
  void SetTimeControl(std::optional<TimeControl> control);
  // Both clocks at point k of the line (0..Size()), stopped, as its moves left them: each side's
  // after its last move before point k, from that move's notes (the time it took charged, then
  // the clock it gives, which stands), else the side's starting clock. Nothing without a control.
  std::optional<ClockReading> ClocksAt(int k) const;

  // Makes the half-move after the cursor on the current point, its line counting movesBefore
  // half-moves before it: the line is written from the board before it, then the piece moves,
  // the count is movesBefore + 1 and nothing is selected. The point left is kept as one its
  // mover is to move at. A move the line already makes next goes along it, keeping what follows
  // for Redo; another that the tree holds goes along that variation; a new one starts a new
  // line. Either way the line played becomes the main line. How the turn passes is the
  // caller's (PassTurn). Nothing, and nothing changed, when the move does not start on a piece.
  std::optional<Committed> Push(const Move& move, int movesBefore);

  // A point the player may be taken to: against the computer only the player's turns, and
  // never the point after a game-ending move.
  bool IsPlayerPoint(int k) const;
  bool CanUndo() const { return UndoTarget() >= 0; }
  bool CanRedo() const { return RedoTarget() >= 0; }
  // Each keeps the point being left and makes the target point the current one; false, and
  // nothing changed, when there is no such point. Redo follows the line last gone along.
  bool Undo();
  bool Redo();
  // To point k, or to the nearest point before it that the player may be taken to (after it
  // when there is none, as before the computer's opening).
  bool GoTo(int k);
  // To a node anywhere in the tree: the line becomes the one through it (on from it as last
  // gone along, or along the main line from it), and the point is the node's, or the nearest
  // one the player may be taken to as GoTo finds it.
  bool GoToNode(int node, bool mainLineOn = false);

  // Makes the line through `node` the main line; the line and the point stay.
  void MakeMainLine(int node);
  // Cuts the branch from `node` (not the root) and goes to the nearest player point before it
  // on the line that remains; nothing when `node` is the root.
  std::optional<CutBranch> CutBranchAt(int node);
  // Puts a cut branch back and goes to its first node.
  void RestoreBranch(const CutBranch& cut);
  // Adds moves from `node` as a line of the tree: along the children that already make them,
  // then as a new last child; the line and the point stay. The first node added, or -1 when
  // every move was there or the first one does not start on a piece; moves after one that ends
  // the game or does not start on a piece are left out.
  int AddLine(int node, const std::vector<Move>& moves);

 private:
  int UndoTarget() const;
  int RedoTarget() const;
  // The nearest point to k the player may be taken to, as GoTo finds it; -1 for none.
  int PlayerPointNear(int k) const;
  // Whether a node is in the tree, not in a branch cut from it.
  bool InTree(int node) const;
  // Keeps the point the game stands at in its slot, and makes point k the current one.
  void Park();
  void Unpark(int k);
  void Leave(int target);
  // The line becomes the path to `node` and on from it as last gone along (or along first
  // children); the points from where it differs from the old line are replayed. The current
  // point must be parked.
  void FollowLineThrough(int node, bool firstChildren = false);
  // The line goes on where the tree now goes on after its last node.
  void ExtendLine();
  // Points k + 1 .. Size() replayed from `from`, the point k as the turn passed it.
  void ReplayFrom(int k, GamePoint from);
  // The point after `rec` from the point before it, as replaying the record makes it.
  void Advance(GamePoint& point, const RecordedMove& rec) const;
  RecordedMove Recorded(const Grid& board, const Move& move, int movesBefore) const;
  void Changed();

  RecordStart start_;
  StatusTexts texts_;
  GameTree tree_;
  GameTags tags_;
  std::vector<int> line_{GameTree::kRoot};  // the nodes of the line, root first
  // Size() + 1 points; the cursor's entry is unused, the game standing there in current_.
  std::vector<GamePoint> points_;
  GamePoint current_;
  RecordRows startRows_;  // rows from before this record began
  int cursor_ = 0;
  GameResult result_ = GameResult::kOngoing;
  std::optional<TimeControl> control_;
  RecordNotation notation_ = RecordNotation::kScreen;
  int revision_ = 0;
};

}  // namespace sorveta
