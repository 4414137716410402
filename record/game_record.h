#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "record/game_analysis.h"
#include "record/iccs.h"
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
  bool blackFirst = false;  // against the computer: the computer opened
};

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

struct RecordedMove {
  Move move;
  int moving = 0;    // piece code on the origin
  int captured = 0;  // piece code taken on the target, 0 for none
  std::string line;  // the record line without its trailer, e.g. "001:炮二平五"
  int number = 0;    // the half-moves before it that its line counts, which places its row
  bool byComputer = false;
  GameEnd end;  // how the game stands after it
};

// The turn passes after a half-move that did not end the game, as play passes it: after the
// computer's move (staged before it was made) the player's turn, told of a check; after red's
// move against the computer the computer's turn; else the other side's, two players each.
void PassTurn(GamePoint& point, bool redMoved, bool byComputer, bool twoPlayers,
              const StatusTexts& texts);

// Whether red makes the half-move after k half-moves of a game with this start.
inline bool RedMovesAt(const RecordStart& start, int k) { return (k % 2 == 0) != start.blackFirst; }

// Why a replay stopped: the 1-based half-move and what was wrong with it.
struct ReplayError {
  enum Kind { kIllegal, kAfterEnd };
  Kind kind = kIllegal;
  int halfMove = 0;
};

// The whole game: its start, every half-move, and the point the game stands at, which is the one
// point the game is played on. The other points are kept as they were when the game left them,
// so that taking moves back and replaying them restores each exactly. Point k is the game after
// k half-moves. Moves taken back are kept for Redo until a new move is pushed.
class GameRecord {
 public:
  explicit GameRecord(const RecordStart& start = {}, const StatusTexts& texts = {});

  // Replays moves from a start, checking each with the legality routines; the first game-ending
  // move must be the last. Each move is made by Push, as in play, with the given texts.
  static GameRecord Replay(const RecordStart& start, const std::vector<Move>& moves,
                           const StatusTexts& texts, std::optional<ReplayError>* error);

  // Begins the record again at the point the game stands at, which becomes point 0 of a game
  // with this start; its rows stay on screen above the new game's lines.
  void Restart(const RecordStart& start);

  const RecordStart& Start() const { return start_; }
  int Size() const { return static_cast<int>(moves_.size()); }
  int Cursor() const { return cursor_; }
  const std::vector<RecordedMove>& Moves() const { return moves_; }
  // The point the game stands at (point Cursor()): the game is played on it.
  GamePoint& Current() { return current_; }
  const GamePoint& Current() const { return current_; }
  // The state at point k (0..Size()).
  const GameState& PositionAt(int k) const { return k == cursor_ ? current_.state : points_[k].state; }
  // The whole of point k, its rows as the moves write them; nothing is selected.
  GamePoint PointAt(int k) const;
  // The ten rows beside the board at point k.
  RecordRows RowsAt(int k) const;
  // The notation of the lines; a record replayed or made new writes kScreen until told.
  RecordNotation Notation() const { return notation_; }
  // Writes every line of the game again in `notation`, and the rows of the point the game stands
  // at with them; moves pushed later follow it. Rows of lines from before this record began stay
  // as they were.
  void SetNotation(RecordNotation notation);
  // Every record line of the game, kept moves after taken-back ones, without trailers.
  std::vector<std::string> Lines() const;
  // Whether the game ended with the move before point k.
  bool EndsAt(int k) const { return k > 0 && moves_[k - 1].end.Over(); }
  // The result the moves up to the cursor decide, else what SetResult said (a resignation).
  GameResult Result() const;
  void SetResult(GameResult result) { result_ = result; }
  // An engine's verdict on every point (Size() + 1 entries), nothing where none was made. A
  // record begins without verdicts; pushing a move after taken-back ones drops the verdicts of
  // the points it replaces. SetEvals takes one entry per point: any further are dropped, any
  // missing are nothing.
  const std::vector<std::optional<PositionEval>>& Evals() const { return evals_; }
  void SetEvals(std::vector<std::optional<PositionEval>> evals);

  // Makes the half-move after the cursor on the current point, dropping moves taken back before,
  // its line counting movesBefore half-moves before it: the line is written from the board
  // before it, then the piece moves, the count is movesBefore + 1 and nothing is selected. The
  // point left is kept as one its mover is to move at. How the turn passes is the caller's
  // (PassTurn). Nothing, and nothing changed, when the move does not start on a piece.
  std::optional<Committed> Push(const Move& move, int movesBefore);

  // A point the player may be taken to: against the computer only the player's turns, and
  // never the point after a game-ending move.
  bool IsPlayerPoint(int k) const;
  bool CanUndo() const { return UndoTarget() >= 0; }
  bool CanRedo() const { return RedoTarget() >= 0; }
  // Each keeps the point being left and makes the target point the current one; false, and
  // nothing changed, when there is no such point.
  bool Undo();
  bool Redo();
  // To point k, or to the nearest point before it that the player may be taken to (after it
  // when there is none, as before the computer's opening).
  bool GoTo(int k);

 private:
  int UndoTarget() const;
  int RedoTarget() const;
  void Leave(int target);

  RecordStart start_;
  std::vector<RecordedMove> moves_;
  // Size() + 1 points; the cursor's entry is unused, the game standing there in current_.
  std::vector<GamePoint> points_;
  GamePoint current_;
  RecordRows startRows_;  // rows from before this record began
  std::vector<std::optional<PositionEval>> evals_;  // Size() + 1 verdicts
  int cursor_ = 0;
  GameResult result_ = GameResult::kOngoing;
  RecordNotation notation_ = RecordNotation::kScreen;
};

}  // namespace sorveta
