#include "tests/robustness/monkey.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <vector>

#include "session/texts.h"
#include "platform/screen_cursor.h"
#include "rules/legality.h"
#include "tests/robustness/invariants.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

constexpr std::size_t kTrailLength = 40;
// Resizes and window states deliver their events without letting a due timer tick: ticks come
// from the monkey's own choice or from its waits.
constexpr QEventLoop::ProcessEventsFlags kNoTimers = QEventLoop::X11ExcludeTimers;

enum class OpenMenu { kNone, kGame, kZyouken };

class Monkey {
 public:
  explicit Monkey(const MonkeyOptions& options) : options_(options), rng_(options.seed) { Start(); }
  ~Monkey() {
    f_.reset();
    SetScreenCursor(ScreenCursor::crDefault);
  }

  MonkeyResult Run() {
    while (result_.events < options_.events && result_.failure.empty()) {
      ++result_.events;
      restarted_ = false;
      eventFailure_.clear();
      const bool soundOff = !form().oto->isChecked();
      Event();
      std::string broken = eventFailure_;
      if (broken.empty())
        broken = options_.pictures ? checker_.CheckWithPictures(form()) : checker_.Check(form());
      if (broken.empty() && !restarted_) broken = CheckSoundsAndBoxes(soundOff);
      if (!broken.empty())
        result_.failure = "after event " + std::to_string(result_.events) + ": " + broken;
      result_.highestPly = std::max(result_.highestPly, form().state().plyCount);
      f_->sound.played.clear();
      f_->messages.shown.clear();
    }
    return std::move(result_);
  }

 private:
  TForm1& form() { return f_->form; }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

  // One step for the trail; `kind` is also counted.
  void Note(const std::string& kind, const std::string& detail = "") {
    ++result_.seen[kind];
    result_.trail.push_back(std::to_string(result_.events) + ": " + kind + detail);
    if (result_.trail.size() > kTrailLength) result_.trail.pop_front();
  }

  // A fresh copy of the program, as after a start.
  void Start() {
    f_.reset();
    SetScreenCursor(ScreenCursor::crDefault);
    f_ = std::make_unique<FormFixture>();
    checker_.Forget();
    menu_ = OpenMenu::kNone;
    // The computer draws from its own generator, so that a tick of a real timer just before
    // 終了 leaves the rest of the run as it was.
    computerRng_.seed(rng_());
    f_->random.onDraw = [this] {
      f_->random.draws.push_back(static_cast<int>(computerRng_() >> 1));
    };
    f_->messages.onShow = [this] { AnswerBox(); };
    // Ticks of the real timers, which come only while the monkey waits.
    QObject::connect(form().Timer1, &QTimer::timeout, [this] { Note("  real Timer1 tick"); });
    QObject::connect(form().Timer2, &QTimer::timeout, [this] { Note("  real Timer2 tick"); });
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
    Note("box '" + box.text.toStdString() + "' answered " + (cancel ? "Cancel" : "OK"));
    f_->messages.answers.push_back(cancel ? IDCANCEL : IDOK);
  }

  void Event() {
    // The mix of events changes from phase to phase: long games, then a burst of menu use.
    if (result_.events % 300 == 1) DrawWeights();
    if (menu_ != OpenMenu::kNone) return MenuEvent();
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
        return OpenDropDown();
      case 3:
        return Item(form().help);
      case 4:
        return Resize();
      case 5:
        return WindowState();
      case 6:
        Note("repaint");
        return form().clientArea()->repaint();
      default:
        return QtPress();
    }
  }

  void DrawWeights() {
    static constexpr int kMenuWeights[] = {1, 1, 3, 10, 35};
    weights_ = {10 + Below(60), 5 + Below(35), kMenuWeights[Below(5)], 1, 3, 2, 2, 4};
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
      if (prefix.empty()) Note("tick: no timer runs");
      return;
    }
    const int which = running[Below(static_cast<int>(running.size()))];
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
    std::tie(file, rank) = points[Below(static_cast<int>(points.size()))];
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
      x = file * c + Below(c);
      y = rank * c + Below(c);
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

  void OpenDropDown() {
    if (Chance(50)) {
      Note("open ゲーム");
      menu_ = OpenMenu::kGame;
      form().gameClick();
    } else {
      Note("open 対局条件");
      menu_ = OpenMenu::kZyouken;
      form().zyoukenClick();
    }
  }

  // With a drop-down open the timers still tick; the user chooses an item or closes it.
  void MenuEvent() {
    const int roll = Below(100);
    if (roll < 20) return Tick("");
    if (Below(200) < options_.realTimePerMille) return Wait();
    const OpenMenu menu = menu_;
    menu_ = OpenMenu::kNone;
    if (roll < 30) return Note("close the drop-down");
    TForm1& w = form();
    if (menu == OpenMenu::kGame) {
      if (Below(100) < 3) return Quit();
      QAction* const items[] = {w.syoki, w.ningen, w.sente, w.oto};
      return Item(items[Below(4)]);
    }
    QAction* const items[] = {w.sen, w.gote, w.hirate, w.syaoti, w.ryousya};
    Item(items[Below(5)]);
  }

  void Item(QAction* item) {
    const bool computerMoves = form().Timer1->isActive() || form().Timer2->isActive();
    Note("choose " + item->objectName().toStdString() + (item->isEnabled() ? "" : " (disabled)") +
         (computerMoves ? " while the computer moves" : ""));
    item->trigger();
  }

  // 終了 ends the event loop with exit code 0; the monkey then starts the program again.
  void Quit() {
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
    Start();
    restarted_ = true;
  }

  void Resize() {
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
    const int roll = Below(3);
    Note(roll == 0 ? "maximize" : roll == 1 ? "restore" : "minimize");
    if (roll == 0) form().showMaximized();
    if (roll == 1) form().showNormal();
    if (roll == 2) form().showMinimized();
    QApplication::processEvents(kNoTimers);
  }

  std::string CheckSoundsAndBoxes(bool soundWasOff) {
    const auto& played = f_->sound.played;
    if (soundWasOff && !form().oto->isChecked() && !played.empty())
      return "a sound while 効果音 is off";
    for (const QString& name : played)
      if (name != QLatin1String(texts::kMoveSound) && name != QLatin1String(texts::kCheckSound))
        return "sound " + name.toStdString();
    for (const ShownMessage& box : f_->messages.shown) {
      const std::string text = box.text.toStdString();
      if (box.caption != QLatin1String(kCaption))
        return "box captioned " + box.caption.toStdString();
      const bool question = text == texts::kDiscardPosition;
      if (question != (box.buttons == MessageButtons::kOkCancel))
        return "box '" + text + "' with the wrong buttons";
      bool known = question;
      for (const char* outcome : {texts::kRedWins, texts::kBlackWins, texts::kFacingBlackWins,
                                  texts::kFacingRedWins, texts::kBlackResigns})
        known = known || text == outcome;
      if (!known) return "box '" + text + "'";
    }
    return {};
  }

  MonkeyOptions options_;
  std::mt19937 rng_;
  std::mt19937 computerRng_;
  std::unique_ptr<FormFixture> f_;
  InvariantChecker checker_;
  MonkeyResult result_;
  OpenMenu menu_ = OpenMenu::kNone;
  // Press, tick, drop-down, help, resize, window state, repaint, press through Qt.
  std::array<int, 8> weights_{};
  int boxDepth_ = 0;
  bool restarted_ = false;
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
