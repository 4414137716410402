#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "app/preferences.h"
#include "engine/level_search.h"
#include "engine/random.h"
#include "platform/file_chooser.h"
#include "session/game_session.h"
#include "session/study.h"
#include "view/board_view.h"
#include "view/client_area.h"

class QAction;
class QEvent;
class QLabel;
class QProgressDialog;
class QMenu;
class QTimer;
class QToolBar;

namespace sorveta {

class MessageService;
class SoundService;
class HelpService;
class GameAnalyzer;
class HintArrow;
class LastMoveMark;
class PlayAidMark;
class HistoryList;
class PlayerNamesDialog;
class CommentDialog;
class GameInfoDialog;
class RecordList;
class SetupPanel;
class ClockPanel;
class TimeControlDialog;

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
  // The engines installed on the machine; null: none is looked for.
  std::function<std::vector<EngineConfig>()> findEngines = {};
  // The program the engine dialog's 追加 adds; null: a file dialog.
  std::function<QString()> choosePath = {};
  // What the clocks read; null: the machine's steady clock.
  TimeSource* time = nullptr;
};

// The one window of the program: the menus, the dialogs and the board's view of the game
// session it owns. Its handlers turn the player's acts into the session's.
class TForm1 final : public QMainWindow, private ClientHandler, private GameOutput {
 public:
  explicit TForm1(const Services& services);
  ~TForm1() override;

  // Events.
  void FormCreate();
  void FormMouseDown(int x, int y) override;
  void FormMouseUp(int x, int y) override;
  void FormPaint() override;
  void FormResize() override;
  bool FormKeyDown(int key) override;
  QString StatusForReader() const override;
  QString FocusedPointForReader() const override;
  const QImage& Canvas() const override { return view_.canvas(); }
  void Timer1Timer() { session_.Timer1Timer(); }
  void Timer2Timer() { session_.Timer2Timer(); }

  // Menu commands; the two drop-downs' clicks come when they open.
  void gameClick();
  void syokiClick();
  void ningenClick();
  void senteClick();
  void otoClick();
  void owariClick();
  // 投了: the player, or in two-player play the side to move, resigns after being asked.
  void touryouClick();
  void zyoukenClick();
  void senClick();
  void goteClick();
  void hirateClick();
  void syaotiClick();
  void ryousyaClick();
  void helpClick();
  // 盤面を反転 and 二人対局では手番の側を下に: how the board is turned on screen, remembered
  // across starts and open during a game. In two-player play the second, when on, turns the
  // side to move to the bottom; otherwise the first decides.
  void hantenClick();
  void tebanClick();
  bool BoardFlipped() const { return view_.flipped(); }
  // ルール: the game's own (a game ends when a general is taken) or the Asian rules; 黒を持つ:
  // against the computer the player has black and the computer red, and the board turns so that
  // black is at the bottom. Both remembered across starts; each is the next game's, and the
  // game in progress's too while it has no move.
  void RulesClick(RuleSet rules);
  void torebaClick() { RulesClick(RuleSet::kTakeTheGeneral); }
  void kousikiClick() { RulesClick(RuleSet::kAsian); }
  void kuromotuClick();
  // 引き分けを提案: open when the session says a draw may be offered now.
  void hikiwakeClick();
  // 持ち時間: the next game's time control (and the game in progress's while it has no move),
  // the engines' Move Overhead and the pause on minimising, remembered across starts.
  void motizikanClick();
  TimeControlDialog* timeControlDialog() const { return timeDialog_; }
  // 一時停止: open while the game has a clock and goes on; the mark says whether it is paused.
  // Minimising the window pauses it when the player asked for that, and restoring resumes what
  // the minimising paused.
  void itiziteisiClick();
  // The clocks under the board, shown while the game has a time control; the window grows by
  // their row and shrinks back without it, so the board keeps its size.
  void ShowClocks(const std::optional<ClockView>& clocks) override;
  ClockPanel* clockPanel() const { return clocks_; }
  QToolBar* clockRow() const { return clockRow_; }
  // 表記: the record's lines and the labels under the board count files from the screen's
  // left, or as books do; remembered across starts, and open at any time, since it changes
  // only what is shown.
  void NotationClick(bool book);
  void gamenClick() { NotationClick(false); }
  void kisyoClick() { NotationClick(true); }
  // 強さ: the computer's level, remembered across starts. A change during a game takes effect
  // at the computer's next turn; one while it thinks starts its thinking again at the new level.
  void LevelClick(Level level);
  void nyumonClick() { LevelClick(Level::kNovice); }
  void syokyuClick() { LevelClick(Level::kBeginner); }
  void tyukyuClick() { LevelClick(Level::kIntermediate); }
  void zyokyuClick() { LevelClick(Level::kAdvanced); }
  Level level() const { return session_.level(); }
  bool Thinking() const { return session_.Thinking(); }
  // The outside engines, listed in 強さ under the levels: choosing one makes it the computer,
  // remembered across starts; エンジンの管理 adds, removes and limits them.
  void EngineClick(int index);
  void engineKanriClick();
  const std::vector<EngineConfig>& engines() const { return engines_; }
  // 検討: a hint for the side to move (an arrow and the status row), the analysis line under
  // the board, and the analysis of the whole game shown in the record list.
  void kentouOpened();
  void hintClick();
  void kentouModeClick();
  void kaisekiClick();
  Study& study() { return study_; }
  const HintArrow* hintArrow() const { return arrow_; }
  // The record's menu; its drop-down's click comes when it opens.
  void kifuClick();
  void mattaClick();
  void yarinaosiClick();
  void itiranClick();
  void hirakuClick();
  void hozonClick();
  void zenkaiClick();
  // The names two players give themselves, remembered, for the games they save and keep.
  void taikyokusyaClick();
  PlayerNamesDialog* playerNames() const { return names_; }
  // 対局の履歴: the games kept at their end, in a window of their own; a chosen one is opened
  // as a file is.
  void rirekiClick();
  void saigoClick();
  // The record's tree, after the record's other items and in the list's own menu: into a
  // variation and back, a variation made the main line, deletions and their undoing, the
  // comment after the move shown, its symbol and the game's tags (対局情報).
  void henkaClick();
  void honpuClick();
  void syoukakuClick();
  void henkaSakuzyoClick();
  void ikouSakuzyoClick();
  void sakuzyoModosiClick();
  void komentoClick();
  // A glyph of kMoveSymbols, or 0 for none.
  void SymbolClick(int nag);
  void kigou1Click() { SymbolClick(1); }
  void kigou2Click() { SymbolClick(2); }
  void kigou3Click() { SymbolClick(3); }
  void kigou4Click() { SymbolClick(4); }
  void kigou5Click() { SymbolClick(5); }
  void kigou6Click() { SymbolClick(6); }
  void kigouNasiClick() { SymbolClick(0); }
  void taikyokuZyouhouClick();
  CommentDialog* commentDialog() const { return comment_; }
  GameInfoDialog* gameInfoDialog() const { return gameInfo_; }
  // 検討: the analysis line added as a variation where it was read, and the analysis's marks
  // made move symbols.
  void yomisuziClick();
  void sirusiClick();
  // 表示: the play aids over the board and the text column's size, remembered across starts.
  void ikisakiClick();
  void outeMarkClick();
  void mojiSizeClick();
  // Positions: set one up, start from the one shown, and copy or paste one as FEN.
  void hensyuClick();
  void kokokaraClick();
  void kyokumenCopyClick();
  void kyokumenPasteClick();
  SetupPanel* setupPanel() const { return setupPanel_; }

  // Opens a saved game and shows its end, ready to play on; on a fault tells the player and
  // leaves the current game as it is. False on a fault.
  bool OpenGameFile(const QString& path);
  // A file handed over by a second start: the window comes to the front and opens it as
  // 棋譜を開く does, asking first when moves have been made; while the game cannot take it
  // (the computer's turn, a dialog open) it waits.
  void OpenHandedFile(const QString& path);
  // The file the game in progress is written to after every move.
  QString AutosavePath() const { return session_.AutosavePath(); }
  // The game that was in progress when the program last ended.
  QString PreviousGamePath() const { return session_.PreviousGamePath(); }

  void SetupForm();
  void NewGame() { session_.NewGame(); }

  GameSession& session() { return session_; }
  const GameSession& session() const { return session_; }
  GameState& state() { return session_.state(); }
  const GameState& state() const { return session_.state(); }
  BoardView& view() { return view_; }
  QWidget* clientArea() const { return client_; }
  const GameRecord& record() const { return session_.record(); }
  RecordList* recordList() const { return list_; }
  HistoryList* historyList() const { return history_; }
  const LastMoveMark* lastMoveMark() const { return mark_; }
  const PlayAidMark* playAidMark() const { return aids_; }

  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QMenu* game = nullptr;
  QMenu* zyouken = nullptr;
  QAction* syoki = nullptr;
  QAction* ningen = nullptr;
  QAction* sente = nullptr;
  QAction* oto = nullptr;
  QAction* owari = nullptr;
  QAction* touryou = nullptr;
  QAction* sen = nullptr;
  QAction* gote = nullptr;
  QAction* hirate = nullptr;
  QAction* syaoti = nullptr;
  QAction* ryousya = nullptr;
  QAction* hanten = nullptr;
  QAction* teban = nullptr;
  QMenu* hyouki = nullptr;
  QAction* gamen = nullptr;
  QAction* kisyo = nullptr;
  QMenu* ruru = nullptr;
  QAction* toreba = nullptr;
  QAction* kousiki = nullptr;
  QAction* kuromotu = nullptr;
  QAction* hikiwake = nullptr;
  QAction* motizikan = nullptr;
  QAction* itiziteisi = nullptr;
  QAction* help = nullptr;
  QMenu* strength = nullptr;
  QAction* nyumon = nullptr;
  QAction* syokyu = nullptr;
  QAction* tyukyu = nullptr;
  QAction* zyokyu = nullptr;
  QAction* levelItems[4] = {};  // 入門 to 上級
  std::vector<QAction*> engineItems;
  QAction* engineKanriSeparator = nullptr;
  QAction* engineKanri = nullptr;
  QMenu* kentou = nullptr;
  QAction* hint = nullptr;
  QAction* kentouMode = nullptr;
  QAction* kaiseki = nullptr;
  QLabel* analysisLine = nullptr;
  // Beside it, while the games cannot be kept on disk: why, and where.
  QLabel* saveProblem = nullptr;
  QProgressDialog* analysisProgress = nullptr;  // while 対局を解析 runs
  QMenu* kifu = nullptr;
  QAction* matta = nullptr;
  QAction* yarinaosi = nullptr;
  QAction* itiran = nullptr;
  QAction* hiraku = nullptr;
  QAction* hozon = nullptr;
  QAction* zenkai = nullptr;
  QAction* taikyokusya = nullptr;
  QAction* rireki = nullptr;
  QAction* saigo = nullptr;
  QMenu* hyouji = nullptr;
  QAction* ikisaki = nullptr;
  QAction* outeMark = nullptr;
  QAction* mojiSize = nullptr;
  QAction* hensyu = nullptr;
  QAction* kokokara = nullptr;
  QAction* kyokumenCopy = nullptr;
  QAction* kyokumenPaste = nullptr;
  QAction* henka = nullptr;
  QAction* honpu = nullptr;
  QAction* syoukaku = nullptr;
  QAction* henkaSakuzyo = nullptr;
  QAction* ikouSakuzyo = nullptr;
  QAction* sakuzyoModosi = nullptr;
  QAction* komento = nullptr;
  QMenu* kigou = nullptr;
  QAction* kigou1 = nullptr;
  QAction* kigou2 = nullptr;
  QAction* kigou3 = nullptr;
  QAction* kigou4 = nullptr;
  QAction* kigou5 = nullptr;
  QAction* kigou6 = nullptr;
  QAction* kigouNasi = nullptr;
  QAction* taikyokuZyouhou = nullptr;
  QAction* yomisuzi = nullptr;
  QAction* sirusi = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // GameOutput: the session's game on the board, the menus and the speakers.
  void ShowCell(int file, int rank, int code) override {
    view_.ShowCell(file, rank, code);
    ShowPlayAids();
  }
  void ShowSelected(int file, int rank, int code) override {
    view_.ShowSelected(file, rank, code);
    ShowPlayAids();
  }
  void ShowStatus(const std::string& text) override { view_.ShowStatus(text); }
  void ShowRecordRow(int row, const std::string& text) override {
    view_.ShowRecordRow(row, text);
  }
  void ShowLastMove(int fromFile, int fromRank, int toFile, int toRank) override;
  bool ShowMessage(const char* text, bool withCancel) override;
  void PlaySound(const char* fileName) override;
  void ShowBusy(bool busy) override;
  void CommandsChanged() override;
  void ShowSaveProblem(const std::string& text, const std::string& folder) override;
  int MessageBox(const char* text, bool withCancel = false);

  // Every menu and item, built from one table.
  void CreateMenus();
  // The marks of the conditions, the sound and the level, as the session holds them.
  void ShowMarks();
  void SetUpRecord();
  // What the record commands may do now, in the menu and the list.
  void UpdateRecordCommands();
  // What the tree's commands may do now, and the mark of the move's symbol.
  void UpdateTreeCommands();
  // The list's own menu and keys: the tree's commands, and the record's shortcuts while the list
  // has the focus.
  void SetUpTreeCommands();
  // The record list's lines, with the graph and marks of an analysis.
  void ShowRecordList();
  // Turns the board as the options and, in two-player play, the side to move say.
  void ShowOrientation();
  // The selected piece's targets and the generals in reach, as far as the options ask, on the
  // game's board; nothing while a position is set up.
  void ShowPlayAids();
  void SetUpViewOptions();
  void SetUpStudy();
  // The analysis line's last report when it is of the position shown and has moves.
  const Study::Line* ShownEngineLine() const;
  // The row under the board shows while it has something to show: the analysis line or a save
  // problem. The board keeps its size: the window grows by the row and shrinks back without it.
  void FitStatusRow();
  void NameEngine(const QString& path);
  void ShowEngineItems();
  void ShowEngineMarks();
  void FollowEngineChoice();
  bool LoadGame(const QString& path, bool askFirst);
  void Refuse(const QString& path, const QString& why);
  // The folder a file dialog opens in: the last one used, else Documents.
  QString DialogFolder() const;
  // The folder of a file chosen or handed over, for the next dialog, also after a restart.
  void RememberFolder(const QString& path);

  Services services_;
  // The player's choices (level, last-move mark, the board's turn), in the data folder when one
  // is given.
  Preferences preferences_;
  ClockRandom clockRandom_;
  RandomSource& random_;
  ClientArea* client_ = nullptr;
  GameSession session_;
  Study study_;
  BoardView view_;
  QtFileChooser qtFiles_;
  FileChooser& files_;
  RecordList* list_ = nullptr;
  HistoryList* history_ = nullptr;
  int historyKept_ = -1;  // the session's count of kept games when the history was last listed
  void ShowHistory();
  LastMoveMark* mark_ = nullptr;
  PlayAidMark* aids_ = nullptr;
  PlayerNamesDialog* names_ = nullptr;
  CommentDialog* comment_ = nullptr;
  GameInfoDialog* gameInfo_ = nullptr;
  HintArrow* arrow_ = nullptr;
  std::vector<EngineConfig> engines_;
  QStringList hiddenEngines_;  // found on the machine but removed by the player
  std::vector<std::unique_ptr<QObject>> probes_;
  std::unique_ptr<Engine> analysisEngine_;
  std::unique_ptr<GameAnalyzer> analyzer_;
  SetupPanel* setupPanel_ = nullptr;
  // The point a press began on: a release elsewhere drags its piece there.
  int pressFile_ = 0;
  int pressRank_ = 0;
  void TryHandedFile();
  void ShowGrab();
  QString handedFile_;
  QTimer* handedFileRetry_ = nullptr;
  // What the position commands may do now.
  void UpdatePositionCommands();
  bool flipBoard_ = false;
  bool moverAtBottom_ = false;
  // The clocks and their dialog (clock_commands.cpp).
  void SetUpClocks();
  void ShowPauseItem();
  ClockPanel* clocks_ = nullptr;
  QToolBar* clockRow_ = nullptr;
  TimeControlDialog* timeDialog_ = nullptr;
  bool pausedByMinimising_ = false;
};

}  // namespace sorveta
