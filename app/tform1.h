#pragma once

#include <QMainWindow>
#include <optional>

#include "app/computer_thinker.h"
#include "engine/level_search.h"
#include "engine/random.h"
#include "platform/file_chooser.h"
#include "record/game_record.h"
#include "rules/game_state.h"
#include "view/board_view.h"
#include "view/client_area.h"

class QAction;
class QMenu;
class QSettings;
class QTimer;

namespace sorveta {

class MessageService;
class SoundService;
class HelpService;
class LastMoveMark;
class RecordList;

// What the window needs from the world outside it; tests replace each of these.
struct Services {
  MessageService& messages;
  SoundService& sound;
  HelpService& help;
  RandomSource* random = nullptr;  // null: the window's own generator, seeded from the clock
  FileChooser* files = nullptr;    // null: the platform's file dialogs
  // Where the game in progress and the player's options are kept; empty: the user's data and
  // configuration folders.
  QString dataFolder;
};

inline constexpr char kCaption[] = "Sorveta Ver2";

// The one window of the program. It owns the whole game state; every routine of the game is
// an operation on it.
class TForm1 final : public QMainWindow, private ClientHandler {
 public:
  explicit TForm1(const Services& services);
  ~TForm1() override;

  // Events.
  void FormCreate();
  void FormMouseDown(int x, int y) override;
  void FormPaint() override;
  void FormResize() override;
  bool FormKeyDown(int key) override;
  QString StatusForReader() const override;
  QString FocusedPointForReader() const override;
  const QImage& Canvas() const override { return view_.canvas(); }
  void Timer1Timer();
  void Timer2Timer();

  // Menu commands; the two drop-downs' clicks come when they open.
  void gameClick();
  void syokiClick();
  void ningenClick();
  void senteClick();
  void otoClick();
  void owariClick();
  void zyoukenClick();
  void senClick();
  void goteClick();
  void hirateClick();
  void syaotiClick();
  void ryousyaClick();
  void helpClick();
  // 強さ: the computer's level, remembered across starts. A change during a game takes effect
  // at the computer's next turn; one while it thinks starts its thinking again at the new level.
  void LevelClick(Level level);
  Level level() const { return level_; }
  bool Thinking() const { return thinker_.Running(); }
  // The record's menu; its drop-down's click comes when it opens.
  void kifuClick();
  void mattaClick();
  void yarinaosiClick();
  void itiranClick();
  void hirakuClick();
  void hozonClick();
  void zenkaiClick();
  void saigoClick();

  // Opens a saved game and shows its end, ready to play on; on a fault tells the player and
  // leaves the current game as it is. False on a fault.
  bool OpenGameFile(const QString& path);
  // The file the game in progress is written to after every move.
  QString AutosavePath() const;
  // The game that was in progress when the program last ended.
  QString PreviousGamePath() const;

  void SetupForm();
  void NewGame();
  void ComputerMove();

  GameState& state() { return state_; }
  const GameState& state() const { return state_; }
  BoardView& view() { return view_; }
  QWidget* clientArea() const { return client_; }
  const GameRecord& record() const { return record_; }
  RecordList* recordList() const { return list_; }
  const LastMoveMark* lastMoveMark() const { return mark_; }

  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QMenu* game = nullptr;
  QMenu* zyouken = nullptr;
  QAction* syoki = nullptr;
  QAction* ningen = nullptr;
  QAction* sente = nullptr;
  QAction* oto = nullptr;
  QAction* owari = nullptr;
  QAction* sen = nullptr;
  QAction* gote = nullptr;
  QAction* hirate = nullptr;
  QAction* syaoti = nullptr;
  QAction* ryousya = nullptr;
  QAction* help = nullptr;
  QMenu* strength = nullptr;
  QAction* levelItems[4] = {};
  QMenu* kifu = nullptr;
  QAction* matta = nullptr;
  QAction* yarinaosi = nullptr;
  QAction* itiran = nullptr;
  QAction* hiraku = nullptr;
  QAction* hozon = nullptr;
  QAction* zenkai = nullptr;
  QAction* saigo = nullptr;

 private:
  void CreateMenu();
  void CreateLevelMenu();
  // Ends the computer's thinking at a stronger level and the turn it was for.
  void StopThinking();
  // Chooses the computer's move at the current level: 入門 at once, a stronger level on the
  // thinker's thread.
  void Think();
  // Hands the chosen move (or the resignation) to the display beats.
  void TakeComputerChoice(int result);
  void CopyStagedMove(const GameState& staged);
  // Records the move made after movesBefore half-moves, makes it on the board and redraws its
  // two points, the origin first or last (the last picture shown stays on the clipboard).
  // Returns what CheckGenerals says of the new position.
  enum class OriginDrawn { kFirst, kLast };
  int CommitMove(int fromFile, int fromRank, int toFile, int toRank, int movesBefore,
                 OriginDrawn origin);
  void SetHandicap(QAction* chosen);
  void PlaySound(const char* fileName);
  int MessageBox(const char* text, bool withCancel = false);
  void ShowStatus(const char* text) { view_.ShowStatus(text); }
  bool TimerRunning() const;

  // The game record (record_commands.cpp).
  void CreateRecordMenu();
  void SetUpRecord();
  // A record that begins at the current position, as the window now stands.
  void StartRecord(std::optional<bool> blackFirst = std::nullopt);
  void PushMove(int fromFile, int fromRank, int toFile, int toRank, int movesBefore);
  // Whether the record commands may change the game now.
  bool RecordCommandsOpen() const;
  void UpdateRecordCommands();
  // Shows the state as it now is: the 90 points, the status, the ten rows, the mark and the list.
  void ShowGame();
  void ShowLastMove();
  bool GoToPoint(int point);
  bool LoadGame(const QString& path, bool askFirst);
  void TakeRecord(GameRecord record);
  bool WriteGame(const QString& path, QString* error) const;
  void Autosave();
  void KeepPreviousGame();
  // After a command of the game's first menus that may have set the game back to its start.
  void AfterSettingChange();

  Services services_;
  // The player's choices (level, last-move mark), in the data folder when one is given.
  static std::unique_ptr<QSettings> OpenSettings(const QString& dataFolder);
  std::unique_ptr<QSettings> settings_;
  Level level_ = Level::kNovice;
  ComputerThinker thinker_;
  ClockRandom clockRandom_;
  RandomSource& random_;
  GameState state_;
  ClientArea* client_ = nullptr;
  BoardView view_;
  QtFileChooser qtFiles_;
  FileChooser& files_;
  GameRecord record_;
  RecordList* list_ = nullptr;
  LastMoveMark* mark_ = nullptr;
  QString saveFolder_;
  bool autosaveFailed_ = false;
};

}  // namespace sorveta
