#include "tests/robustness/monkey.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QShortcut>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "app/history_list.h"
#include "app/record_list.h"
#include "app/setup_panel.h"
#include "app/texts.h"
#include "platform/screen_cursor.h"
#include "rules/legality.h"
#include "session/texts.h"
#include "rules/position_checks.h"
#include "session/setup_texts.h"
#include "tests/robustness/invariants.h"
#include "tests/support/moves.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

constexpr std::size_t kTrailLength = 40;
// Resizes and window states deliver their events without letting a due timer tick: ticks come
// from the monkey's own choice or from its waits.
constexpr QEventLoop::ProcessEventsFlags kNoTimers = QEventLoop::X11ExcludeTimers;
// Longer than the strongest level thinks on a loaded machine; a wait that ends here is a fault.
constexpr auto kThinkingBound = std::chrono::seconds(120);

// The files the dialogs are answered with, in the monkey's own folder. A name outside the folder's
// files stands for a path that does not exist; cancel is an empty answer.
constexpr const char* kGoodFile = "good.pgn";        // saved by the program itself
constexpr const char* kSavedFile = "saved.pgn";      // where the monkey's own saves go
constexpr const char* kTruncatedFile = "truncated.pgn";
constexpr const char* kBinaryFile = "binary.pgn";
constexpr const char* kIllegalFile = "illegal.pgn";  // the good game with its first move broken
constexpr const char* kEmptyFile = "empty.pgn";
constexpr const char* kMissingFile = "missing.pgn";
constexpr const char* kNoFolderFile = "no-such-folder/game.pgn";
constexpr const char* kPreviousFile = "previous.pgn";  // the data folder's, for 前回の対局を再開
constexpr const char* kAnswers[] = {kGoodFile,  kSavedFile, kTruncatedFile, kBinaryFile,
                                    kIllegalFile, kEmptyFile, kMissingFile,   kNoFolderFile,
                                    ""};

struct KeyPress {
  const char* name;
  int key;
};
constexpr KeyPress kKeys[] = {{"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
                              {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},
                              {"Space", Qt::Key_Space},   {"Return", Qt::Key_Return},
                              {"Enter", Qt::Key_Enter},   {"Escape", Qt::Key_Escape},
                              {"Tab", Qt::Key_Tab},       {"A", Qt::Key_A}};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

// What a refused file must leave as it was.
struct GameAsItWas {
  Grid board{};
  int plyCount = 0;
  int size = 0;
  int cursor = 0;
  MatchConditions conditions;
  bool operator==(const GameAsItWas&) const = default;
};

class Monkey {
 public:
  explicit Monkey(const MonkeyOptions& options) : options_(options), rng_(options.seed) {
    WriteFiles();
    Start();
    // The game a user left at the last quit: one of the files, good or bad, or none.
    static constexpr const char* kPrevious[] = {kGoodFile, kTruncatedFile, kBinaryFile,
                                                kIllegalFile, kEmptyFile, kMissingFile};
    const QString from = File(kPrevious[Below(6)]);
    if (QFile::exists(from)) WriteAll(form().PreviousGamePath(), ReadAll(from));
  }
  ~Monkey() {
    Settle();
    f_.reset();
    SetScreenCursor(ScreenCursor::crDefault);
  }

  MonkeyResult Run() {
    while (result_.events < options_.events && result_.failure.empty()) {
      ++result_.events;
      restarted_ = false;
      eventFailure_.clear();
      const bool soundOff = !form().oto->isChecked();
      const int savedBefore = f_->files.saved;
      const GameAsItWas before = Game();
      // Every dialog this event may open is answered from the set.
      f_->files.names.clear();
      const char* answer = kAnswers[Below(std::size(kAnswers))];
      if (*answer) f_->files.names.push_back(File(answer));
      // The monkey's own saves go in either PGN, or with all files shown, by the count, so the
      // walk draws what it always has; the good game, which the bad ones are cut from, stays in
      // ICCS with its comments.
      f_->files.saveType = answer == kSavedFile ? static_cast<int>(result_.events % 3) : 0;
      // A choice the computer starts in this event draws from a seed of this event.
      thinkSeed_ = static_cast<unsigned>(rng_());
      Event();
      // Without waits a choice must come back at a point of the monkey's own, not at whatever
      // delivers events next; now and then the computer goes on thinking into the next event.
      if (form().Thinking() && Chance(60)) Settle();
      std::string broken = eventFailure_;
      if (broken.empty())
        broken = options_.pictures ? checker_.CheckWithPictures(form()) : checker_.Check(form());
      if (broken.empty() && !restarted_) broken = CheckSoundsAndBoxes(soundOff, before);
      if (!broken.empty())
        result_.failure = "after event " + std::to_string(result_.events) + ": " + broken;
      result_.highestPly = std::max(result_.highestPly, form().state().plyCount);
      f_->sound.played.clear();
      f_->messages.shown.clear();
      if (!restarted_ && f_->files.saved != savedBefore) WriteBadFiles();
    }
    return std::move(result_);
  }

 private:
  TForm1& form() { return f_->form; }
  int Below(long long n) {
    return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned long long>(n));
  }
  bool Chance(int percent) { return Below(100) < percent; }
  QString File(const char* name) const { return QDir(folder_.path()).filePath(name); }

  // One step for the trail; `kind` is also counted.
  void Note(const std::string& kind, const std::string& detail = "") {
    ++result_.seen[kind];
    result_.trail.push_back(std::to_string(result_.events) + ": " + kind + detail);
    if (result_.trail.size() > kTrailLength) result_.trail.pop_front();
  }

  GameAsItWas Game() {
    const GameRecord& r = form().record();
    return {form().state().board, form().state().plyCount, r.Size(), r.Cursor(),
            form().session().conditions()};
  }

  // The good game comes from the program: a short two-player game of seeded moves, saved with
  // 棋譜を保存. The bad ones are made from it.
  void WriteFiles() {
    {
      FormFixture f;
      f.form.ningen->trigger();
      for (int ply = 0; ply < 6 + Below(6); ++ply) {
        const GameState& s = f.form.state();
        std::vector<Move> moves;
        for (const Move& m : LegalMoves(s.board, s.turnSide == 0)) {
          Grid after = s.board;
          Play(after, m);
          if (CheckGenerals(after) == kPlayOn) moves.push_back(m);
        }
        if (moves.empty()) break;
        const Move m = moves[Below(moves.size())];
        f.Press(m.fromFile, m.fromRank);
        f.Press(m.toFile, m.toRank);
      }
      f.files.names.push_back(File(kGoodFile));
      f.form.hozon->trigger();
    }
    WriteBadFiles();
  }

  // A save may have overwritten one of the bad files; they are made again from the good one.
  void WriteBadFiles() {
    const QByteArray good = ReadAll(File(kGoodFile));
    // Cut inside the last comment, which no reader can take for a shorter game, as it may a
    // game cut between two moves; a game without moves is cut at two thirds.
    const qsizetype comment = good.lastIndexOf('{');
    WriteAll(File(kTruncatedFile), good.left(comment >= 0 ? comment + 2 : good.size() * 2 / 3));
    QByteArray binary(512, '\0');
    for (char& c : binary) c = static_cast<char>(rng_());
    WriteAll(File(kBinaryFile), binary);
    // A general that jumps five points.
    QByteArray illegal = good;
    const int first = illegal.indexOf("\n1. ");
    if (first >= 0) illegal.replace(first + 4, 4, "e0e5");
    WriteAll(File(kIllegalFile), illegal);
    WriteAll(File(kEmptyFile), QByteArray());
    QFile::remove(File(kMissingFile));
  }

  // A fresh copy of the program, as after a start.
  void Start() {
    f_.reset();
    SetScreenCursor(ScreenCursor::crDefault);
    f_ = std::make_unique<FormFixture>();
    checker_.Forget();
    menu_ = nullptr;
    // The computer draws from its own generator, so that a tick of a real timer just before
    // 終了 leaves the rest of the run as it was. A thinking thread draws from a generator of its
    // own seeded from its event, so a choice stopped part-way leaves nothing behind.
    computerRng_.seed(rng_());
    const std::thread::id mainThread = std::this_thread::get_id();
    f_->random.onDraw = [this, mainThread] {
      if (std::this_thread::get_id() == mainThread) {
        f_->random.draws.push_back(static_cast<int>(computerRng_() >> 1));
        return;
      }
      thread_local std::mt19937 threadRng(thinkSeed_.load());
      f_->random.draws.push_back(static_cast<int>(threadRng() >> 1));
    };
    f_->messages.onShow = [this] { AnswerBox(); };
    // Ticks of the real timers, which come only while the monkey waits.
    QObject::connect(form().Timer1, &QTimer::timeout, [this] { Note("  real Timer1 tick"); });
    QObject::connect(form().Timer2, &QTimer::timeout, [this] { Note("  real Timer2 tick"); });
    // What a key reached: the commands it triggered.
    for (QAction* item : Commands())
      QObject::connect(item, &QAction::triggered, [this, item] {
        if (keyDown_) Note("  key triggered " + item->objectName().toStdString());
      });
    form().activateWindow();
    QApplication::setActiveWindow(&form());
  }

  // Every command of every drop-down, of the drop-downs inside them, and of the bar itself.
  std::vector<QAction*> Commands() {
    std::vector<QAction*> all;
    const auto add = [&all](const auto& self, const QList<QAction*>& items) -> void {
      for (QAction* item : items) {
        if (item->menu())
          self(self, item->menu()->actions());
        else if (!item->isSeparator())
          all.push_back(item);
      }
    };
    add(add, form().menuBar()->actions());
    return all;
  }

  // Waits for the computer's choice to come back, delivering only what is posted.
  void Settle() {
    if (!f_ || !form().Thinking()) return;
    const auto until = std::chrono::steady_clock::now() + kThinkingBound;
    while (form().Thinking() && std::chrono::steady_clock::now() < until) {
      QCoreApplication::sendPostedEvents();
      if (form().Thinking()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Note("let the computer think");
    if (form().Thinking()) eventFailure_ = "the computer thought for more than 120 s";
  }

  // While a modal box is open its own event loop still runs the timers, and the window can
  // still be resized behind it.
  void AnswerBox() {
    const ShownMessage box = f_->messages.shown.back();
    if (boxDepth_ == 0 && Chance(60)) {
      ++boxDepth_;
      for (int i = 1 + Below(2); i > 0; --i) Tick("  inside the box: ");
      if (Chance(20)) Resize();
      --boxDepth_;
    }
    const bool cancel = box.buttons == MessageButtons::kOkCancel && Chance(50);
    std::string text = box.text.toStdString();
    // A refused file is counted by its name alone; the reason goes to the trail.
    const std::size_t colon = text.find(": ");
    const std::string kind = colon == std::string::npos ? text : text.substr(0, colon) + ": …";
    Note("box '" + kind + "' answered " + (cancel ? "Cancel" : "OK"),
         colon == std::string::npos ? "" : " (" + text.substr(colon + 2) + ")");
    f_->messages.answers.push_back(cancel ? IDCANCEL : IDOK);
  }

  void Event() {
    // The mix of events changes from phase to phase: long games, then a burst of menu use.
    if (result_.events % 300 == 1) DrawWeights();
    if (menu_) return MenuEvent();
    if (Below(1000) < options_.realTimePerMille) return Wait();
    int roll = Below(std::accumulate(weights_.begin(), weights_.end(), 0));
    int kind = 0;
    while (roll >= weights_[kind]) roll -= weights_[kind++];
    switch (kind) {
      case 0:
        return Press();
      case 1:
        return Tick("");
      case 2:
        return OpenFromTheBar();
      case 3:
        return Resize();
      case 4:
        return WindowState();
      case 5:
        Note("repaint");
        return form().clientArea()->repaint();
      case 6:
        return QtPress();
      case 7:
        return Key();
      case 8:
        return Shortcut();
      case 9:
        return RecordListAct();
      case 10:
        return SetupAct();
      default:
        return form().Thinking() ? Settle() : Note("let the computer think: it does not");
    }
  }

  void DrawWeights() {
    static constexpr int kMenuWeights[] = {2, 3, 6, 15, 40};
    weights_ = {10 + Below(60), 5 + Below(35), kMenuWeights[Below(5)], 3, 2, 2, 4,
                2 + Below(12),  1 + Below(5),  1 + Below(8),        1 + Below(10), 2 + Below(6)};
  }

  // Mostly short waits; now and then one long enough for Timer1's 500 ms.
  void Wait() {
    const int ms = Chance(10) ? Below(1101) : Below(151);
    Note("wait", " " + std::to_string(ms) + " ms");
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }

  void Tick(const std::string& prefix) {
    TForm1& w = form();
    // A tick comes only from a running timer.
    std::vector<int> running;
    if (w.Timer1->isActive()) running.push_back(1);
    if (w.Timer2->isActive()) running.push_back(2);
    if (running.empty()) {
      if (prefix.empty()) Note(w.Thinking() ? "tick: the computer thinks" : "tick: no timer runs");
      return;
    }
    const int which = running[Below(running.size())];
    Note(prefix + "Timer" + std::to_string(which) + " tick");
    if (which == 1)
      w.Timer1Timer();
    else
      w.Timer2Timer();
  }

  // A point worth pressing: a piece of the side to move, a legal target, or the selection.
  void UsefulPoint(int& file, int& rank) {
    const GameState& s = form().state();
    const bool red = s.turnSide == 0;
    auto own = [red](int code) { return red ? IsRed(code) : IsBlack(code); };
    std::vector<std::pair<int, int>> points;
    if (s.selFile == 0 || Chance(10)) {
      for (int f = 1; f <= kFiles; ++f)
        for (int r = 1; r <= kRanks; ++r)
          if (own(s.board[f][r])) points.emplace_back(f, r);
    } else if (!Chance(10)) {
      const int moving = s.board[s.selFile][s.selRank];
      for (int f = 1; f <= kFiles; ++f)
        for (int r = 1; r <= kRanks; ++r) {
          if (own(s.board[f][r])) continue;
          const int legal =
              red ? IsLegalRed(s.board, s.selFile, s.selRank, f, r, moving)
                  : IsLegalBlack(s.board, s.selFile, s.selRank, f, r, moving - kBlackOffset);
          if (legal != 0) points.emplace_back(f, r);
        }
    }
    if (points.empty())
      points.emplace_back(s.selFile ? s.selFile : 1 + Below(9),
                          s.selRank ? s.selRank : 1 + Below(10));
    std::tie(file, rank) = points[Below(points.size())];
  }

  void Press() {
    const int c = form().view().cellSize();
    const int w = form().clientArea()->width();
    const int h = form().clientArea()->height();
    int x, y;
    const int roll = Below(100);
    if (roll < 60 && c > 0) {
      int file, rank;
      UsefulPoint(file, rank);
      const QRect at = form().view().PointRect(file, rank);
      x = at.x() + Below(c);
      y = at.y() + Below(c);
    } else if (roll < 95) {
      // Anywhere around the client area, on or off the board.
      x = Below(w + 4 * c + 41) - 2 * c - 20;
      y = Below(h + 4 * c + 41) - 2 * c - 20;
    } else {
      static constexpr int kFar[] = {INT_MIN, INT_MIN + 1, -1000000, -1, 0, 1000000, INT_MAX};
      x = Chance(50) ? kFar[Below(7)] : Below(w + 1);
      y = Chance(50) ? kFar[Below(7)] : Below(h + 1);
    }
    Note("press", " (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    form().FormMouseDown(x, y);
    // Let go now and then: where it was pressed (a click), or on another point worth pressing
    // (a drag); otherwise the release is lost, as when a box opened under the mouse.
    if (Chance(40) && c > 0) {
      if (Chance(50)) {
        int file, rank;
        UsefulPoint(file, rank);
        const QRect at = form().view().PointRect(file, rank);
        x = at.x() + Below(c);
        y = at.y() + Below(c);
      }
      Note("release", " (" + std::to_string(x) + ", " + std::to_string(y) + ")");
      form().FormMouseUp(x, y);
    }
  }

  // A press that the client area receives from Qt: any button, a single or a double click.
  void QtPress() {
    const QWidget* client = form().clientArea();
    const QPointF at(Below(client->width() + 20) - 10, Below(client->height() + 20) - 10);
    static constexpr Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton,
                                                   Qt::MiddleButton};
    const Qt::MouseButton button = kButtons[Below(3)];
    const bool twice = Chance(30);
    Note(twice ? "double click" : "mouse press", " (" + std::to_string(int(at.x())) + ", " +
                                                     std::to_string(int(at.y())) + ") button " +
                                                     std::to_string(int(button)));
    QMouseEvent event(twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at,
                      form().clientArea()->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(form().clientArea(), &event);
  }

  // A key the board answers: the arrows move the keyboard's mark, Space and Enter press its
  // point, Escape drops the selection; others are not the board's.
  void Key() {
    const KeyPress& k = kKeys[Below(std::size(kKeys))];
    Note(std::string("key ") + k.name);
    QKeyEvent event(QEvent::KeyPress, k.key, Qt::NoModifier);
    QApplication::sendEvent(form().clientArea(), &event);
  }

  // A key sequence of the window's shortcuts, pressed on the window, as the shortcut map sees it:
  // every one the window defines, on items and on its own.
  void Shortcut() {
    // A command first, then one of its keys: copy and paste have three keys each and would
    // crowd out the commands with one.
    std::vector<QList<QKeySequence>> commands;
    for (QAction* item : Commands())
      if (!item->shortcuts().isEmpty()) commands.push_back(item->shortcuts());
    for (const QShortcut* shortcut : form().findChildren<QShortcut*>())
      if (!shortcut->keys().isEmpty()) commands.push_back(shortcut->keys());
    if (commands.empty()) return Note("no shortcut");
    const QList<QKeySequence>& keys = commands[Below(commands.size())];
    const QKeySequence key = keys[Below(keys.size())];
    Note("shortcut " + key.toString(QKeySequence::PortableText).toStdString());
    QApplication::setActiveWindow(&form());
    const QKeyCombination combination = key[0];
    keyDown_ = true;
    QTest::keyClick(&form(), combination.key(), combination.keyboardModifiers());
    keyDown_ = false;
  }

  // The record's list: shown through its item, a line chosen in the list as the user does
  // (its row made current, then Return), now and then a point asked for directly, or closed.
  void RecordListAct() {
    if (form().historyList()->isVisible() && Chance(30)) return HistoryAct();
    RecordList* list = form().recordList();
    if (!list->isVisible()) return Item(form().itiran);
    const int roll = Below(100);
    if (roll < 15) {
      Note("close the record list");
      return void(list->close());
    }
    RecordView* lines = list->list();
    if (roll < 30) {
      const int point = Below(lines->count() + 3) - 1;
      Note("record list asks for a point", " " + std::to_string(point));
      return list->onChosen(point);
    }
    if (lines->count() == 0) return Note("record list: no line to choose");
    const int row = Below(lines->count());
    Note(std::string("record list: choose a line") + (lines->isEnabled() ? "" : " (not choosable)"),
         " " + std::to_string(row + 1));
    lines->setCurrentRow(row);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(lines, &enter);
  }

  // The history of kept games, opened by its item: a game chosen as the user does (its row made
  // current, then Return), or the window closed.
  void HistoryAct() {
    HistoryList* history = form().historyList();
    if (Chance(20)) {
      Note("close the history");
      return void(history->close());
    }
    QTreeWidget* games = history->tree();
    if (games->topLevelItemCount() == 0) return Note("history: no game to choose");
    const int row = Below(games->topLevelItemCount());
    Note(std::string("history: choose a game") + (games->isEnabled() ? "" : " (not choosable)"),
         " " + std::to_string(row + 1));
    games->setCurrentItem(games->topLevelItem(row));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(games, &enter);
  }

  // A drop-down of the bar opens as the user opens it (its aboutToShow handler runs); an item on
  // the bar itself is chosen at once.
  void OpenFromTheBar() {
    const QList<QAction*> bar = form().menuBar()->actions();
    QAction* chosen = bar[Below(bar.size())];
    if (!chosen->menu()) return Item(chosen);
    Open(chosen->menu());
  }

  // With a drop-down open the timers still tick; the user chooses an item (a disabled one does
  // nothing) or closes it.
  void MenuEvent() {
    const int roll = Below(100);
    if (roll < 20) return Tick("");
    if (Below(200) < options_.realTimePerMille) return Wait();
    QMenu* const menu = menu_;
    menu_ = nullptr;
    if (roll < 30) return Note("close the drop-down");
    std::vector<QAction*> items;
    for (QAction* item : menu->actions())
      if (!item->isSeparator()) items.push_back(item);
    QAction* item = items[Below(items.size())];
    if (item == form().owari) return Chance(25) ? Quit() : Note("close the drop-down");
    if (item->menu()) return Open(item->menu());
    Item(item);
  }

  // A drop-down opens as the user opens it: its aboutToShow handler runs.
  void Open(QMenu* menu) {
    menu_ = menu;
    Note("open " + menu_->objectName().toStdString());
    emit menu_->aboutToShow();
  }

  void Item(QAction* item) {
    const bool computerMoves = form().session().TimerRunning();
    Note("choose " + item->objectName().toStdString() + (item->isEnabled() ? "" : " (disabled)") +
         (computerMoves ? " while the computer moves" : ""));
    // エンジンの管理 waits in a dialog of its own: the user closes it again.
    if (item->objectName() == QLatin1String("engineKanri"))
      QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
      });
    // The computer weighs a draw offer on a thread, and its answer comes when the machine is
    // done, which the window does not tell: the monkey offers draws between two players only,
    // so that its walk depends on the seed alone.
    if (item == form().hikiwake && item->isEnabled() &&
        !form().session().gameConditions().twoPlayers) {
      Note("  not offered to the computer");
      return;
    }
    item->trigger();
    // 対局を解析 holds the window until it ends, as long as the engine takes: pressing 中止 at
    // once keeps the run the same whatever the machine's speed.
    if (QProgressDialog* analysis = form().analysisProgress) {
      Note("  cancel the analysis");
      analysis->findChild<QPushButton*>()->click();
    }
    // The analysis line thinks for as long as it is shown: a glance, then it is closed, so that
    // the search does not take a core from the rest of the run.
    if (item == form().kentouMode && form().study().Analysing()) {
      Note("  close the analysis line");
      form().kentouMode->trigger();
    }
  }

  // 終了 ends the event loop with exit code 0; the monkey then starts the program again, with the
  // game in progress as the previous one.
  void Quit() {
    Settle();
    Note("choose owari");
    TForm1& w = form();
    QTimer::singleShot(0, &w, [&w] { w.owari->trigger(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(30000);
    const int code = QApplication::exec();
    guard.stop();
    if (code != 0) {
      eventFailure_ =
          "終了 did not end the event loop with exit code 0 (" + std::to_string(code) + ")";
      return;
    }
    const QByteArray current = ReadAll(w.AutosavePath());
    Start();
    if (!current.isEmpty()) WriteAll(form().PreviousGamePath(), current);
    restarted_ = true;
  }

  void Resize() {
    Settle();
    int width = Below(1200);
    int height;
    const int roll = Below(100);
    if (roll < 25) {
      height = Below(12);  // no room for a board: cellSize 0
    } else if (roll < 40) {
      width = 536;
      height = 327;
    } else {
      height = Below(900);
    }
    Note(height < 12 ? "resize below a board" : "resize",
         " the client area to " + std::to_string(width) + " x " + std::to_string(height));
    form().resize(width, height + form().menuWidget()->height());
    QApplication::processEvents(kNoTimers);
    const int expected = form().clientArea()->height() / 12;
    if (form().view().cellSize() != expected)
      eventFailure_ = "cellSize " + std::to_string(form().view().cellSize()) +
                      " for a client height of " + std::to_string(form().clientArea()->height());
  }

  void WindowState() {
    Settle();
    const int roll = Below(3);
    Note(roll == 0 ? "maximize" : roll == 1 ? "restore" : "minimize");
    if (roll == 0) form().showMaximized();
    if (roll == 1) form().showNormal();
    if (roll == 2) form().showMinimized();
    QApplication::processEvents(kNoTimers);
  }

  // The one line a position that cannot be played from is refused with: the one being set up,
  // or the one shown when the game is to go on from it.
  bool SetupRefusal(const std::string& text) {
    const GameSession& session = form().session();
    const std::optional<PositionSetup>& setup = session.setup();
    const std::optional<SetupProblem> problem =
        setup ? CheckSetup(setup->board, setup->blackToMove)
              : CheckSetup(session.state().board, session.BlackToMove());
    return problem && SetupProblemText(*problem) == text;
  }

  // The set-up beside the board, used as the player uses it: a tool, a command of the panel, a
  // click or a drag on the board, through Qt's own events.
  void SetupAct() {
    SetupPanel* panel = form().setupPanel();
    if (!panel->isVisible()) return Item(form().hensyu);
    const int roll = Below(100);
    if (roll < 45) {
      QWidget* client = form().clientArea();
      const int c = form().view().cellSize();
      if (c <= 0) return Note("set-up: no board to press");
      const QPoint from(Below(10 * c), Below(11 * c));
      const QPoint to = Chance(70) ? from : QPoint(Below(10 * c), Below(11 * c));
      Note(from == to ? "set-up: click" : "set-up: drag",
           " " + std::to_string(from.x()) + "," + std::to_string(from.y()));
      QTest::mousePress(client, Qt::LeftButton, {}, from);
      QTest::mouseRelease(client, Qt::LeftButton, {}, to);
      return;
    }
    if (roll < 55) {
      auto* mode = panel->findChild<QComboBox*>(QStringLiteral("setupMode"));
      const int index = Below(2);
      Note("set-up: mode", " " + std::to_string(index));
      mode->setCurrentIndex(index);
      return void(emit mode->activated(index));
    }
    const QList<QAbstractButton*> buttons = panel->findChildren<QAbstractButton*>();
    QAbstractButton* button = buttons[Below(buttons.size())];
    Note("set-up: " + button->objectName().toStdString());
    button->click();
  }

  std::string CheckSoundsAndBoxes(bool soundWasOff, const GameAsItWas& before) {
    const auto& played = f_->sound.played;
    if (soundWasOff && !form().oto->isChecked() && !played.empty())
      return "a sound while 効果音 is off";
    for (const QString& name : played)
      if (name != QLatin1String(texts::kMoveSound) && name != QLatin1String(texts::kCheckSound))
        return "sound " + name.toStdString();
    for (const ShownMessage& box : f_->messages.shown) {
      const std::string text = box.text.toStdString();
      if (box.caption != QLatin1String(texts::kCaption))
        return "box captioned " + box.caption.toStdString();
      const bool question = text == texts::kDiscardPosition || text == texts::kResignQuestion ||
                            text == texts::kDrawQuestion;
      if (question != (box.buttons == MessageButtons::kOkCancel))
        return "box '" + text + "' with the wrong buttons";
      bool known = question;
      for (const char* outcome :
           {texts::kRedWins, texts::kBlackWins, texts::kFacingBlackWins, texts::kFacingRedWins,
            texts::kBlackResigns, texts::kRedResigns,
            // The Asian rules' ends, and the computer's answer to a draw offer.
            texts::kMateRedWins, texts::kMateBlackWins, texts::kNoMoveRedWins,
            texts::kNoMoveBlackWins, texts::kPerpetualCheckRedLoses,
            texts::kPerpetualCheckBlackLoses, texts::kPerpetualChaseRedLoses,
            texts::kPerpetualChaseBlackLoses, texts::kRepetitionDraw, texts::kMoveLimitDraw,
            texts::kBareMaterialDraw, texts::kAgreedDraw, texts::kDrawDeclined})
        known = known || text == outcome;
      // A file refused, named as the dialog answered it; the game stays as it was.
      bool refused = false;
      for (const char* name : {kGoodFile, kSavedFile, kTruncatedFile, kBinaryFile, kIllegalFile,
                               kEmptyFile, kMissingFile, "game.pgn", kPreviousFile})
        refused = refused || text.starts_with(std::string(name) + ": ");
      // A kept game chosen in the history, named by the time it ended.
      static const QRegularExpression kKeptGame(QStringLiteral("^\\d{8}-\\d{6}(-\\d+)?\\.pgn: "));
      refused = refused || kKeptGame.match(box.text).hasMatch();
      // A position refused, or a clipboard without one: the game stays as it was.
      const bool refusedPosition = text == texts::kNoFenOnClipboard || SetupRefusal(text);
      refused = refused || refusedPosition;
      if (refused && !(Game() == before)) return "the game changed with '" + text + "'";
      if (!known && !refused) return "box '" + text + "'";
    }
    return {};
  }

  MonkeyOptions options_;
  std::mt19937 rng_;
  std::mt19937 computerRng_;
  std::atomic<unsigned> thinkSeed_{0};
  QTemporaryDir folder_;  // the files the dialogs are answered with, kept across restarts
  std::unique_ptr<FormFixture> f_;
  InvariantChecker checker_;
  MonkeyResult result_;
  QMenu* menu_ = nullptr;  // the open drop-down
  // Press, tick, the bar, resize, window state, repaint, press through Qt, key, shortcut,
  // the record list, letting the computer think.
  std::array<int, 12> weights_{};
  int boxDepth_ = 0;
  bool restarted_ = false;
  bool keyDown_ = false;
  std::string eventFailure_;
};

}  // namespace

MonkeyResult RunMonkey(const MonkeyOptions& options) { return Monkey(options).Run(); }

std::string Describe(const MonkeyResult& result) {
  std::ostringstream out;
  for (const std::string& line : result.trail) out << "  " << line << "\n";
  out << (result.failure.empty() ? "no rule broken" : result.failure) << "\n";
  return out.str();
}

}  // namespace sorveta::testing
