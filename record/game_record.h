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

// The game as it stands at one moment: the rules' state and what the text column says of it.
struct GamePoint {
  GameState state;
  std::string statusText;
  RecordRows recordLines;
};

// Makes the half-move after movesBefore half-moves, as every move of the game is made: its
// record line is written from the board before it, then the piece moves. The origin must hold a
// piece. Returns the line (without its trailer), its row (1..10) and what CheckGenerals says of
// the new board.
struct Committed {
  std::string line;
  int row = 0;
  int outcome = 0;
};
Committed CommitHalfMove(GamePoint& point, const HalfMove& move, int movesBefore,
                         RecordNotation notation = RecordNotation::kScreen);

// The record line of a half-move without its trailer, from the board before it: "001:炮八平五",
// or in book notation "001:炮二平五".
std::string RecordLine(const Grid& board, const HalfMove& move, int movesBefore,
                       RecordNotation notation);

// The fields of a point that the record keeps. The selection is not part of it: a restored
// point has nothing selected.
struct GameSnapshot {
  Grid board{};
  Grid history1{};
  Grid history2{};
  int plyCount = 0;
  int turnSide = 0;
  int computerTurn = 0;
  int searchDepth = 0;
  int compFromFile = 0;
  int compFromRank = 0;
  int compToFile = 0;
  int compToRank = 0;
  RecordRows recordLines;
  std::string statusText;
  bool operator==(const GameSnapshot&) const = default;
};

GameSnapshot TakeSnapshot(const GamePoint& point);
void RestoreSnapshot(const GameSnapshot& snapshot, GamePoint& point);

// The status lines a replayed point shows; the window supplies its own texts.
struct StatusTexts {
  std::string redToMove;        // two players, red to move
  std::string blackToMove;      // two players, black to move
  std::string yourTurnNewGame;  // against the computer, the player opens
  std::string yourTurn;         // after the computer's move
  std::string check;            // after the computer's move that attacks the red general
};

struct RecordedMove {
  HalfMove move;
  int moving = 0;    // piece code on the origin
  int captured = 0;  // piece code taken on the target, 0 for none
  std::string line;  // the record line without its trailer, e.g. "001:炮二平五"
  bool byComputer = false;
  int outcome = 0;  // CheckGenerals after the move: non-zero ends the game
};

// Whether red makes the half-move after k half-moves of a game with this start.
inline bool RedMovesAt(const RecordStart& start, int k) { return (k % 2 == 0) != start.blackFirst; }

// Why a replay stopped: the 1-based half-move and what was wrong with it.
struct ReplayError {
  enum Kind { kIllegal, kAfterEnd };
  Kind kind = kIllegal;
  int halfMove = 0;
};

// The whole game: its start, every half-move, and the state at every point, so that taking
// moves back and replaying them restores the state exactly. Point k is the game after k
// half-moves. Moves taken back are kept for Redo until a new move is pushed.
//
// The session pushes each half-move where it writes its record line: the board not yet changed
// and plyCount the number of half-moves before it. The state of the point being left is kept
// when moving away from it, so returning gives back exactly what was there.
class GameRecord {
 public:
  explicit GameRecord(const RecordStart& start = {}, const StatusTexts& texts = {});

  // Replays moves from a start, checking each with the legality routines; the first game-ending
  // move must be the last. Each move is made by CommitHalfMove, as in play, with the given texts.
  static GameRecord Replay(const RecordStart& start, const std::vector<HalfMove>& moves,
                           const StatusTexts& texts, std::optional<ReplayError>* error);

  const RecordStart& Start() const { return start_; }
  int Size() const { return static_cast<int>(moves_.size()); }
  int Cursor() const { return cursor_; }
  const std::vector<RecordedMove>& Moves() const { return moves_; }
  // The notation of the lines; a record replayed or made new writes kScreen until told.
  RecordNotation Notation() const { return notation_; }
  // Writes every line of the game again in `notation`, and every point's rows with them, so
  // that taking back and redoing show it too; moves pushed later follow it. `shown`, the rows
  // of the point the game shows now, is rewritten as the points are. Rows of lines from before
  // this record began stay as they were.
  void SetNotation(RecordNotation notation, RecordRows* shown = nullptr);
  // Every record line of the game, kept moves after taken-back ones, without trailers.
  std::vector<std::string> Lines() const;
  // The state at point k (0..Size()).
  const GameSnapshot& PositionAt(int k) const { return points_[k]; }
  // Whether the game ended with the move before point k.
  bool EndsAt(int k) const { return k > 0 && moves_[k - 1].outcome != 0; }
  // The result the moves up to the cursor decide, else what SetResult said (a resignation).
  GameResult Result() const;
  void SetResult(GameResult result) { result_ = result; }
  // An engine's verdict on every point (Size() + 1 entries), nothing where none was made. A
  // record begins without verdicts; pushing a move after taken-back ones drops the verdicts of
  // the points it replaces. SetEvals takes one entry per point: any further are dropped, any
  // missing are nothing.
  const std::vector<std::optional<PositionEval>>& Evals() const { return evals_; }
  void SetEvals(std::vector<std::optional<PositionEval>> evals);

  // Adds the half-move after the cursor, dropping moves taken back before. False, and nothing
  // changed, when the move does not start on a piece of the board.
  bool Push(const GamePoint& before, const HalfMove& move);

  // A point the player may be taken to: against the computer only the player's turns, and
  // never the point after a game-ending move.
  bool IsPlayerPoint(int k) const;
  bool CanUndo() const { return UndoTarget() >= 0; }
  bool CanRedo() const { return RedoTarget() >= 0; }
  // Each keeps the point being left and restores the target point into `point`; false, and
  // nothing changed, when there is no such point.
  bool Undo(GamePoint& point);
  bool Redo(GamePoint& point);
  // To point k, or to the nearest point before it that the player may be taken to (after it
  // when there is none, as before the computer's opening).
  bool GoTo(int k, GamePoint& point);

 private:
  int UndoTarget() const;
  int RedoTarget() const;
  void Append(const GamePoint& before, const HalfMove& m, bool byComputer, bool staged);
  void Leave(GamePoint& point, int target);

  RecordStart start_;
  StatusTexts texts_;
  std::vector<RecordedMove> moves_;
  std::vector<GameSnapshot> points_;                // Size() + 1 points
  std::vector<std::optional<PositionEval>> evals_;  // Size() + 1 verdicts
  int cursor_ = 0;
  GameResult result_ = GameResult::kOngoing;
  RecordNotation notation_ = RecordNotation::kScreen;
};

}  // namespace sorveta
