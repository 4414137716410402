#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/level_search.h"
#include "engine/random.h"
#include "record/fen.h"
#include "record/game_analysis.h"
#include "record/game_record.h"
#include "session/engine_client.h"
#include "session/game_archive.h"
#include "session/game_files.h"
#include "session/hand_back.h"
#include "session/opponent.h"
#include "session/time_source.h"

class QTimer;

namespace sorveta {

// What the two clocks show now, red's first: each face, whose clock runs, and whether the game
// is paused. Only a game played by a time control has clocks.
struct ClockView {
  TimeControl control;
  std::array<ClockFace, 2> faces;
  int running = -1;  // 0 red's clock runs, 1 black's, -1 neither
  bool paused = false;
  bool operator==(const ClockView&) const = default;
};

// Everything the game shows and asks while it is played. The window implements it; tests of
// whole games record it.
class GameOutput {
 public:
  virtual void ShowCell(int file, int rank, int code) = 0;
  virtual void ShowSelected(int file, int rank, int code) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // Row 1..10 of the record beside the board now reads `text`.
  virtual void ShowRecordRow(int row, const std::string& text) = 0;
  // The last move made, or all zero when there is none to mark.
  virtual void ShowLastMove(int fromFile, int fromRank, int toFile, int toRank) = 0;
  // A message with OK, or OK and Cancel; true when the player answers OK.
  virtual bool ShowMessage(const char* text, bool withCancel) = 0;
  virtual void PlaySound(const char* fileName) = 0;
  // The computer is thinking (the hourglass) or not.
  virtual void ShowBusy(bool busy) = 0;
  // The conditions, the level or what the commands may do now may have changed.
  virtual void CommandsChanged() = 0;
  // The games cannot be kept on disk (why, and the folder), or, with both empty, can be again.
  // Told when it begins and when it ends, not at every move; a window may have no place for it.
  virtual void ShowSaveProblem(const std::string& /*text*/, const std::string& /*folder*/) {}
  // The clocks as they stand, told whenever what they show changes (about every tenth of a
  // second while one runs); nothing when the game has no time control, and the clocks go.
  virtual void ShowClocks(const std::optional<ClockView>& /*clocks*/) {}

 protected:
  ~GameOutput() = default;
};

// The match conditions a new game starts from.
struct MatchConditions {
  bool twoPlayers = false;     // two players share the board; else red plays the computer
  bool computerFirst = false;  // against the computer, the computer opens
  Handicap handicap = Handicap::kNone;
  RuleSet rules = RuleSet::kTakeTheGeneral;
  bool playerBlack = false;  // against the computer, the player has black and the computer red
  // The players' clocks; none, the game as it has always been played, by default. The game in
  // progress's own is its record's (GameRecord::Control).
  std::optional<TimeControl> timeControl = std::nullopt;
  bool operator==(const MatchConditions&) const = default;
};

// A position being set up by hand: the board, the side to move, and what a press puts down.
inline constexpr int kNoSetupTool = 0;
inline constexpr int kSetupEraser = -1;
struct PositionSetup {
  Grid board{};
  bool blackToMove = false;
  int tool = kNoSetupTool;  // a piece code, kSetupEraser or kNoSetupTool
  bool twoPlayers = false;  // the mode of the game started from it
};

// Where the game is: read from the turn's fields, the beats and the opponent by Phase(), which
// every question of what may be done now asks.
enum class TurnPhase {
  kSettingUp,          // a position is being set up; the game waits behind it
  kOver,               // the game has just ended and is being told
  kComputerMoving,     // the computer's chosen move on Timer1's two beats
  kComputerThinking,   // Timer2's beat, the thinking, or the computer's turn with neither
  kWaitingForRestart,  // plyCount -1: the computer opens at 対局再開
  kByHand,             // a side to move by a press on the board
};

// One game and its play, without a window: it conducts the turn and its two beats over the
// record, which holds the game's points, with the match conditions, the opponent (the level or
// an outside engine) and the archive that keeps the games on disk. Acts come from the player and
// the menus; what they change is shown through GameOutput, in the order the player sees it.
class GameSession final : public QObject {
 public:
  // dataFolder: where the game in progress is kept; empty: the user's data folder. The clocks
  // read `time`, the machine's steady clock when none is given.
  GameSession(GameOutput& output, RandomSource& random, const QString& dataFolder = QString(),
              TimeSource* time = nullptr);
  ~GameSession() override;

  // The computer's two beats: Timer2 (100 ms) puts up the thinking status and chooses the move;
  // Timer1 (500 ms) then shows the chosen piece on its first tick and moves it on its second.
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  void Timer1Timer();
  void Timer2Timer();

  // The first game after start-up: the grids cleared, the tables filled, a new game.
  void Start();
  void NewGame();
  // The player presses a point: select, deselect or move. Ignored while the computer has the
  // turn or the game waits for the restart command.
  void Press(int file, int rank);
  bool PressOpen() const;
  // 対局再開: the computer's opening when it waits for it, else a new game (asked first when
  // moves have been made).
  void Restart();
  void ChooseTwoPlayers();
  void ChooseComputer();
  void ChooseHumanFirst();
  void ChooseComputerFirst();
  void ChooseHandicap(Handicap handicap);
  // The rules (ルール) and the player's colour against the computer (黒を持つ): the next game's,
  // and the game in progress's too while it has no move yet.
  void ChooseRules(RuleSet rules);
  void ChoosePlayerBlack(bool black);
  // Whether a press may make this move now: the side to move's piece, and a move its rules allow.
  bool MoveAllowed(const Move& move) const;
  // 引き分けを提案: under the Asian rules, once a half-move has been made, on a turn by hand.
  // Two players: the other side is asked. The computer answers by its judgement of the position,
  // an outside engine by its verdict; its answer is told, and an accepted draw ends the game.
  bool OfferDrawOpen() const;
  void OfferDraw();
  // 持ち時間: the next game's time control, and the game in progress's too while it has no move
  // yet; nullopt for none.
  void ChooseTimeControl(const std::optional<TimeControl>& control);
  // What the clocks show now; nothing when the game has no time control.
  std::optional<ClockView> Clocks() const;
  // ClockTimer ticks while a clock runs: it tells the clocks, sounds the byoyomi's last seconds
  // and ends the game when a side's time runs out. Tests with a time source of their own call
  // ClockTick after moving it.
  QTimer* ClockTimer = nullptr;
  void ClockTick();
  // 一時停止: stops both clocks and the play (presses, the computer's thinking) until resumed.
  // Open while the game has a time control and goes on. A game with a time control read from a
  // file, or resumed, begins paused.
  bool PauseOpen() const;
  bool Paused() const { return paused_; }
  void SetPaused(bool paused);
  // What an outside engine is told to keep back from its times, and a level from its budget.
  void SetMoveOverhead(Millis overhead) { moveOverhead_ = overhead; }
  Millis moveOverhead() const { return moveOverhead_; }
  void ToggleSound() { soundOn_ = !soundOn_; }
  TurnPhase Phase() const;
  // A change while the computer thinks starts its thinking again at the new level.
  void ChooseLevel(Level level);
  // An outside engine plays the computer's side in place of the level; nullopt: the level again.
  // A change while the computer thinks starts its thinking again with the new choice. When the
  // engine fails the player is told, the choice goes back to the level, and the level plays on
  // from the same position.
  void ChooseEngine(const std::optional<EngineConfig>& config);
  const std::optional<EngineConfig>& engine() const { return opponent_.engine(); }
  // The position the board shows, as an engine is asked about it.
  EnginePosition PositionForEngine() const;
  // Take-back, redo and a step in the record: false, and nothing changed, when not open now.
  // Before the first move of the game that follows a finished one, take-back brings the
  // finished game back at the player's last turn before its end.
  bool Undo();
  bool Redo();
  bool GoTo(int point);
  // The verdicts of an analysis of the game, point by point of the main line; kept with the game
  // and its file.
  void SetEvals(const std::vector<std::optional<PositionEval>>& evals);
  // The main line as an engine is asked about a whole game: its start and every half-move.
  EnginePosition MainLineForEngine() const;

  // The record's tree (棋譜一覧, 棋譜). Each is open when the record commands are and there is
  // such a place or change; each shows the point reached and keeps the game as every move does.
  // To a node anywhere in the tree.
  bool GoToNode(int node);
  // 変化に入る: into the first variation of the move after the point shown.
  bool EnterVariationOpen() const;
  bool EnterVariation();
  // 本譜に戻る: to the main line, where the line shown left it.
  bool BackToMainLineOpen() const;
  bool BackToMainLine();
  // The previous (-1) or next (+1) of the moves that could have been made instead of the
  // current one, on its own line.
  bool SwitchVariationOpen(int step) const;
  bool SwitchVariation(int step);
  // 変化を本譜にする: the line shown becomes the main line.
  bool PromoteOpen() const;
  bool Promote();
  // 変化を削除: the variation the current move is in; この手以降を削除: the current move and
  // every move after it. Both go to the player's point before what was cut.
  bool DeleteVariationOpen() const;
  bool DeleteVariation();
  bool DeleteFromHereOpen() const;
  bool DeleteFromHere();
  // Puts the last deletion back and goes to it; a new game forgets the deletions.
  bool UndoDeletionOpen() const;
  bool UndoDeletion();
  // The comment after the current move; at the start, the game's before its first move.
  bool NotesOpen() const;
  bool SetComment(const std::string& text);
  // The current move's symbol: a glyph of kMoveSymbols, or 0 for none. Other glyphs stay.
  bool SetMoveSymbol(int nag);
  // 読み筋を変化として追加: an engine's line from the point shown, its verdict as the comment
  // before its first move; the point shown stays.
  bool AddEngineLine(const std::vector<Move>& moves, const PositionEval& verdict);
  // 解析の印を記号にする: each main-line move the analysis marked gets ? (悪手) or ?! (疑問手),
  // unless it has a move symbol already.
  bool MarksToSymbolsOpen() const;
  bool MarksToSymbols();
  // The game's tags, which its file is written with (対局情報): a file's own, or for a game
  // started here those its file would be given now, less those the record itself decides (the
  // result, the start, the notation); once set, they are the game's own.
  GameTags GameInfoTags() const;
  void SetTags(GameTags tags);
  // Plays on from a game read from a file.
  void Adopt(GameRecord record);
  // How the record lines name files. A change writes every line of the game again, the rows
  // shown and those take-back and redo bring back; later moves and games follow it.
  void ChooseNotation(RecordNotation notation);
  RecordNotation notation() const { return notation_; }
  // 投了: asks first; then the player (against the computer) or the side to move resigns, and
  // the game ends as any game ends. Open once a half-move has been made, also while the
  // computer thinks, which stops.
  bool ResignOpen() const;
  void Resign();
  // The names two players go by in the games written; empty: 赤 and 黒.
  void SetPlayerNames(const QString& red, const QString& black);
  // Ends the thinking (and its hourglass) and the beats, as the program or the window ends.
  void Stop();

  // Setting up a position. The board shows the position being set up while the game waits
  // untouched behind it: cancelling shows the game again, starting replaces it with a new game
  // from the position. Opened from the position shown, or from one given (a pasted FEN), which
  // also replaces a position being set up.
  bool SetupOpen() const;
  bool InSetup() const { return setup_.has_value(); }
  const std::optional<PositionSetup>& setup() const { return setup_; }
  bool BeginSetup();
  bool BeginSetup(const Grid& board, bool blackToMove);
  void ChooseSetupTool(int tool);
  // A press puts the chosen piece down, or takes away the piece there when it is the same piece
  // or the eraser is chosen.
  void SetupPress(int file, int rank);
  void SetupErase(int file, int rank);
  // A piece dragged from one point to another; the piece on the target is replaced.
  void SetupMove(int fromFile, int fromRank, int toFile, int toRank);
  void ClearSetup();
  void SetupStartPosition();
  void SetSetupSide(bool blackToMove);
  // The mode of the game started from the set-up.
  void SetSetupMode(bool twoPlayers);
  // Starts a new game from the position in the chosen mode when it is one the game can be
  // played from; otherwise tells the player why, naming the point, and stays in the set-up.
  bool StartFromSetup();
  void CancelSetup();
  // Starts a new game from the position shown, checked as a set-up position is.
  bool StartFromHere();
  // Whether the position shown has black to move: the computer's turn or black's.
  bool BlackToMove() const;
  // The position shown as FEN, with the half-moves since the last capture and the move number.
  std::string PositionFen() const;

  // Conditions the window's menus show and tests set up directly, for this game and the next;
  // nothing else changes.
  void SetConditions(const MatchConditions& conditions) { conditions_ = game_ = conditions; }
  void SetSoundOn(bool on) { soundOn_ = on; }
  void SetLevel(Level level) { opponent_.SetLevel(level); }
  void SetNotation(RecordNotation notation) {
    notation_ = notation;
    record_.SetNotation(notation);
  }

  // The conditions the player chose, which the menus mark and the next new game starts from.
  const MatchConditions& conditions() const { return conditions_; }
  // The game in progress's own: those it began with, or a file's or a set-up position's.
  const MatchConditions& gameConditions() const { return game_; }
  bool soundOn() const { return soundOn_; }
  Level level() const { return opponent_.level(); }
  // The point the game stands at, which is the record's.
  GameState& state() { return record_.Current().state; }
  const GameState& state() const { return record_.Current().state; }
  const GamePoint& point() const { return record_.Current(); }
  GamePoint& point() { return record_.Current(); }
  const GameRecord& record() const { return record_; }
  // The board the window shows: the one being set up, else the game's.
  const Grid& ShownBoard() const { return setup_ ? setup_->board : state().board; }
  int animTick() const { return animTick_; }

  // A failure waiting to be told still holds the turn: the level has yet to answer in its place.
  bool Thinking() const { return opponent_.Busy(); }
  // A beat or the thinking under way: the turn is the computer's.
  bool TimerRunning() const;
  // Whether the mode may change now (before the first move).
  // A game started from a set-up position has its mode and first mover fixed by the position;
  // while one is set up, the game behind it keeps its conditions.
  bool ModeOpen() const {
    return Phase() != TurnPhase::kSettingUp && state().plyCount <= 0 && !fromPosition_;
  }
  // Whether the record commands (take-back, redo, the list, files) may change the game now.
  bool RecordCommandsOpen() const;
  // Whether take-back may act now: a point of this game to go back to, or a finished game to
  // bring back.
  bool UndoOpen() const;
  bool HasFinishedGame() const { return finished_.has_value(); }

  // The game in progress is written here after every move; the previous run's lies beside it,
  // or is still the file of the game in progress when the folder could not be written at start.
  QString AutosavePath() const { return archive_.AutosavePath(); }
  QString PreviousGamePath() const { return archive_.PreviousGamePath(); }
  // Why the games are not kept on disk now, for the player; empty while they are.
  const std::string& SaveProblem() const { return archive_.Problem(); }
  // Writes the game as PGN with its moves spelled as asked; false with the reason on a fault.
  bool WriteGame(const QString& path, QString* error,
                 PgnMoveStyle style = PgnMoveStyle::kIccs) const;
  // Every game that ends is kept here, one file each, named by the time of its end.
  QString GamesFolder() const { return archive_.GamesFolder(); }
  // How many games this session has kept (or tried to keep) so far.
  int KeptGames() const { return archive_.KeptGames(); }

 private:
  void ShowStatus(const char* text);
  void PlaySound(const char* fileName);
  // A new game from the conditions, nothing kept of the one before.
  void SetUpNewGame();
  void StopThinking();
  void Think();
  // The computer's choice: staged for its two beats, or, with none, its resignation.
  void TakeComputerChoice(const std::optional<Move>& move);
  void EngineFailed(const std::string& message);
  enum class OriginDrawn { kFirst, kLast };
  // Records the move made after movesBefore half-moves, makes it and redraws its two points, the
  // origin first or last (the last picture shown stays on the clipboard).
  Committed CommitMove(const Move& move, int movesBefore, OriginDrawn origin);
  void StartRecord(std::optional<bool> blackFirst = std::nullopt);
  void AfterSettingChange();
  void ShowLastMove();
  void ShowGame();
  // Shows the point a step in the record reached, and keeps the game; false when it moved not.
  bool ShowStep(bool moved);
  // Cuts the branch from `node`, to be put back by UndoDeletion.
  bool Cut(int node);
  // Changes the current move's notes; shown and kept when they changed.
  bool EditNotes(const std::function<void(MoveNotes&)>& edit);
  // The main-line moves an analysis marked that have no move symbol yet.
  std::vector<std::pair<int, MoveMark>> MainLineMarks() const;
  // The ten rows as the point holds them, blanked first as a new game blanks them.
  void ShowRows();
  // The board of a game about to begin, every point, and its record rows emptied.
  void ShowFirstPoint();
  void Autosave();
  // Who played: the names two players gave, or the engine that played black.
  // With withRunningClock, the clock running now as the file's Clock tag.
  GameFileInfo PlayersInfo(bool withRunningClock = false) const;
  // The end of a game, however it came: kept on disk, told, and a new game set up.
  void EndGame(const GameEnd& end);
  void KeepFinishedGame(const char* text);
  // The side a press moves (0 red, 1 black), a piece chosen for the other side put down.
  void SetPressingSide(int side);
  // Against the computer, the player has black and the computer red.
  bool PlayerBlack() const { return !game_.twoPlayers && game_.playerBlack; }
  // Under the Asian rules, after a half-move that did not end the game by the record: the end
  // the rules give, else nothing, with the warning for the status row kept in warning_.
  std::optional<GameEnd> JudgeByRules();
  // The status of the turn just passed: the point's, or the rules' warning in its place.
  void ShowTurnStatus();
  // The computer is weighing a draw offer.
  bool Judging() const;
  void StopJudging();
  // The computer's judgement of the offer: its worth for the computer, in hundredths of a soldier.
  void DrawJudged(int computersWorth);
  void RestoreFinishedGame();
  // The clocks (clock_acts.cpp). Whether the game is played by a time control.
  bool Timed() const { return record_.Control().has_value(); }
  // The side to move at the point the game stands at: 0 red, 1 black.
  int SideToMove() const;
  // What the side to move has spent on its move so far.
  Millis SpentNow() const;
  // The side to move, its control and its clock as its move began.
  struct MoverClock {
    int side = 0;
    SideControl control;
    SideClock clock;
  };
  MoverClock Mover() const;
  // The clocks of the point the game stands at, nothing spent on its move yet: a new game, a
  // step in the record, a game read. The side to move's clock starts when it may move.
  void ResetClock();
  void StartClockIfDue();
  // Starts the side to move's clock, unless it runs already.
  void StartClock();
  // Stops the running clock, dropping what it spent: the move is made, or the game ends.
  void StopClock();
  // Stops the running clock, keeping what it spent for when it starts again.
  void HoldClock();
  // The side to move's time ran out: the game ends by it. False while it has time left.
  bool FlagIfOut();
  // Charges the move just pushed to its mover: its clock after the move and the time it took, in
  // the move's notes; the clock stops.
  void ChargeMove(Millis spent);
  // The computer's clock to think on; nothing without a time control.
  std::optional<ThinkingClock> ComputerClock() const;
  void ShowClocks();
  void ScheduleTick();
  // The clock of the move under way as a game file's Clock tag gives it, when it has spent
  // something on the move and is held (paused, or stopped as the program ends), or evenRunning;
  // empty otherwise.
  QString RunningClockTag(bool evenRunning) const;
  // Takes the board by value: it may be the set-up's, which starting ends.
  bool StartFrom(Grid board, bool blackToMove, bool twoPlayers);
  void ShowSetup();
  void SetSetupPoint(int file, int rank, int code);

  GameOutput& out_;
  RandomSource& random_;
  GameArchive archive_;
  GameRecord record_;
  MatchConditions conditions_;  // the player's, for the next new game
  MatchConditions game_;        // the game in progress's own
  bool soundOn_ = true;
  RecordNotation notation_ = RecordNotation::kScreen;
  Opponent opponent_;
  int animTick_ = 0;
  bool over_ = false;  // the game has ended and is being told
  std::optional<PositionSetup> setup_;
  bool fromPosition_ = false;  // the game began from a set-up position
  // The game that last ended, as it stood at its end, until the next game's first move.
  struct FinishedGame {
    GameRecord record;
    MatchConditions conditions;
    bool fromPosition = false;
  };
  std::optional<FinishedGame> finished_;
  std::vector<CutBranch> cuts_;  // branches deleted from this record, the last last
  int games_ = 0;                // counts the games set up, so an answer given late knows its game
  // The players' names, which every game written carries; nothing else is set in it.
  GameFileInfo players_;
  const char* warning_ = nullptr;  // the rules' warning after the last half-move, if any
  // Weigh a draw offer for the computer: the level's own judgement, or the engine's verdict.
  HandBack<int> levelJudge_;
  std::unique_ptr<Engine> engineJudge_;
  int judgedGame_ = 0;  // the game and half-move the offer was made at
  int judgedPly_ = 0;

  // The clocks. Both stand in the record (its control, and each move's clock in its notes); the
  // session keeps only the move under way: since when the side to move's clock runs, and what it
  // spent on this move before (a pause, a resumed game).
  TimeSource& time_;
  std::optional<Millis> runningSince_;
  Millis carried_ = 0;
  bool paused_ = false;
  // The computer's choice on its two beats: the time it took, charged when the move is made.
  std::optional<Millis> stagedSpent_;
  int toneSecond_ = 0;  // the last of the byoyomi's last seconds sounded
  Millis moveOverhead_ = ThinkingClock{}.overhead;
};

}  // namespace sorveta
