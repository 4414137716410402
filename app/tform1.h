#pragma once

#include <QMainWindow>

#include "app/computer_thinker.h"
#include "engine/level_search.h"
#include "engine/random.h"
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

// What the window needs from the world outside it; tests replace each of these.
struct Services {
  MessageService& messages;
  SoundService& sound;
  HelpService& help;
  RandomSource* random = nullptr;  // null: the window's own generator, seeded from the clock
  QSettings* settings = nullptr;   // the player's choices; null: the user's own settings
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

  void SetupForm();
  void NewGame();
  void ComputerMove();

  GameState& state() { return state_; }
  const GameState& state() const { return state_; }
  BoardView& view() { return view_; }
  QWidget* clientArea() const { return client_; }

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

 private:
  void CreateMenu();
  void CreateLevelMenu();
  // Ends the computer's thinking at a stronger level and the turn it was for.
  void StopThinking();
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

  Services services_;
  std::unique_ptr<QSettings> ownSettings_;
  QSettings& settings_;
  Level level_ = Level::kNovice;
  ComputerThinker thinker_{*this};
  ClockRandom clockRandom_;
  RandomSource& random_;
  GameState state_;
  ClientArea* client_ = nullptr;
  BoardView view_;
};

}  // namespace sorveta
