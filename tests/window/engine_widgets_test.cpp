/*
 * Drives the hint arrow, the evaluation graph and the engine dialog as real widgets, and checks
 * them by the pixels they show or the state of their controls. The arrow tests compare a grab of
 * the window with the arrow against one without it, so the plain grab has to follow any flip or
 * resize and come before the move is set. The graph tests send mouse events straight to the widget
 * and collect the points it reports. The dialog tests find controls by object name and stand in
 * for the file chooser and the program's answer with queues, which a test fills before it clicks
 * the add button.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "app/engine_dialog.h"
#include "app/eval_graph.h"
#include "tests/window/fakes.h"
#include "view/hint_arrow.h"

namespace sorveta::testing {
namespace {

// Brings grabs, cell pictures and the clipboard to one pixel format, because QImage's == also
// compares formats and would call the same picture in two formats unequal.
QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// Each channel is compared on its own and alpha is ignored. With the default tolerance a channel
// of 200 matches 170 to 230, which leaves room for blended edges.
bool Near(QRgb a, const QColor& b, int tolerance = 30) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// ---- The hint arrow over the board.

class HintArrowTest : public ::testing::Test {
 protected:
  // grab() draws child widgets too, so a visible arrow is part of the result.
  QImage Client() { return Argb(form.clientArea()->grab().toImage()); }
  // Goes through QRectF because QRect::center() rounds down: for a cell 40 pixels wide at x 0 it
  // gives 19, where QRectF gives 20.
  QPointF Centre(int file, int rank) { return QRectF(form.view().PointRect(file, rank)).center(); }
  // Whether the arrow's green lies along the move, from just past the origin to near the target,
  // where the plain board shows something else.
  void ExpectArrowAlong(const QImage& shown, const QImage& plain, int fromFile, int fromRank,
                        int toFile, int toRank) {
    const QPointF from = Centre(fromFile, fromRank);
    const QPointF to = Centre(toFile, toRank);
    // The samples are fractions of the way between the two centres: from (100, 300) to (140, 220),
    // 0.5 looks at (120, 260). Both ends are left out.
    for (qreal t : {0.2, 0.5, 0.85}) {
      SCOPED_TRACE(t);
      const QPoint at = (from + (to - from) * t).toPoint();
      const QRgb pixel = shown.pixel(at);
      EXPECT_NE(pixel, plain.pixel(at));
      // Differing from the plain board is not enough. Green has to lead both other channels by
      // more than 10, so a mere change of brightness fails.
      EXPECT_GT(qGreen(pixel), qRed(pixel) + 10);
      EXPECT_GT(qGreen(pixel), qBlue(pixel) + 10);
    }
  }
  // Gathers the cells in a fixed order, then the clipboard and the canvas, so that two calls
  // compare element by element. An arrow painted into the board's own pictures, rather than over
  // them, would make the vectors differ.
  std::vector<QImage> Pictures() {
    std::vector<QImage> all;
    for (int fl = 1; fl <= kFiles; ++fl)
      for (int r = 1; r <= kRanks; ++r)
        all.push_back(Argb(form.view().cellImage(fl, r)->picture()));
    all.push_back(Argb(QGuiApplication::clipboard()->image()));
    all.push_back(Argb(form.view().canvas()));
    return all;
  }

  // The order matters: the arrow is built from the window's view and client area, so the fixture
  // comes first, and being declared last the arrow is destroyed while the window still exists.
  FormFixture f;
  TForm1& form = f.form;
  HintArrow arrow{form.view(), *form.clientArea()};
};

TEST_F(HintArrowTest, PointsFromOriginToTargetOverTheBoardAndLeavesThePicturesAlone) {
  const QImage plain = Client();
  const std::vector<QImage> pictures = Pictures();
  EXPECT_FALSE(arrow.isVisible());

  arrow.SetMove(2, 10, 3, 8);  // red's horse, off the straight lines
  ASSERT_TRUE(arrow.HasMove());
  ASSERT_TRUE(arrow.isVisible());
  const QImage shown = Client();
  ExpectArrowAlong(shown, plain, 2, 10, 3, 8);
  // A cell well off the path from (2, 10) to (3, 8) must be identical in both grabs, so the
  // overlay tints nothing but the arrow.
  const QRect far = form.view().PointRect(8, 3);
  EXPECT_EQ(shown.copy(far), plain.copy(far));
  EXPECT_EQ(Pictures(), pictures);
  // Presses reach the board underneath.
  EXPECT_NE(form.clientArea()->childAt(Centre(3, 9).toPoint()), &arrow);

  arrow.Clear();
  EXPECT_FALSE(arrow.isVisible());
  EXPECT_EQ(Client(), plain);
}

TEST_F(HintArrowTest, FollowsTheTurnedBoardAndItsSize) {
  // Flipped before the plain grab, since every comparison below needs the same board underneath.
  f.Click(form.hanten);
  ASSERT_TRUE(form.view().flipped());
  const QImage plain = Client();
  arrow.SetMove(2, 10, 3, 8);
  const QImage shown = Client();
  ExpectArrowAlong(shown, plain, 2, 10, 3, 8);
  // Turned, red's horse stands at the top; where the arrow stood upright is bare.
  EXPECT_LT(Centre(3, 8).y(), Centre(3, 3).y());
  // A half turn puts file 8 in column 10 - 8 = 2 and rank 2 in row 11 - 2 = 9, a cell that the
  // upright arrow from (2, 10) to (3, 8) would cross.
  const QRect unturned = form.view().PointRect(8, 2);  // the screen's second column, ninth row
  EXPECT_EQ(shown.copy(unturned), plain.copy(unturned));

  // Cleared first so that the new plain grab holds no arrow; the earlier one cannot serve once the
  // cells have changed size.
  arrow.Clear();
  f.SetClientSize(804, 486);
  ASSERT_EQ(form.view().cellSize(), 40);
  const QImage larger = Client();
  arrow.SetMove(5, 7, 5, 3);
  EXPECT_EQ(arrow.geometry(), form.clientArea()->rect());
  ExpectArrowAlong(Client(), larger, 5, 7, 5, 3);
}

// ---- The evaluation graph.

using Evals = std::vector<std::optional<PositionEval>>;

// Points are positions and marks are the moves between them, so 11 points go with 10 marks.
Evals Flat(int points, PositionEval eval) { return Evals(points, eval); }

class EvalGraphTest : public ::testing::Test {
 protected:
  EvalGraphTest() {
    graph.resize(410, 100);  // the curve spans x 5..405 and y 5..95, the zero line at 50
    graph.onChosen = [this](int point) { chosen.push_back(point); };
    graph.show();
  }
  // The height stays at 50, so only x decides the point. `button` is the one that changed and
  // `held` those down afterwards, hence none held on a release and no button on a move. sendEvent
  // delivers at once, so `chosen` is up to date on return.
  void Mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF at(x, 50);
    QMouseEvent event(type, at, graph.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&graph, &event);
  }
  void Press(int x, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonPress, x, button, button);
  }
  void MoveTo(int x, Qt::MouseButtons held = Qt::LeftButton) {
    Mouse(QEvent::MouseMove, x, Qt::NoButton, held);
  }
  void Release(int x) { Mouse(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton); }
  QImage Shown() { return Argb(graph.grab().toImage()); }

  EvalGraph graph;
  std::vector<int> chosen;
};

TEST_F(EvalGraphTest, APressOrADragChoosesTheNearestPoint) {
  EXPECT_EQ(graph.accessibleName().toStdString(), "形勢グラフ");
  EXPECT_GE(graph.minimumSizeHint().height(), 90);
  Press(200);  // nothing to choose yet
  Release(200);
  EXPECT_TRUE(chosen.empty());

  graph.SetEvals(Flat(11, {}), std::vector<MoveMark>(10));  // ten half-moves, 40 pixels apart
  // Point i stands at 5 + 40 * i. From x 24, point 0 at 5 is 19 away and point 1 at 45 is 21 away,
  // so 0 wins; at 26 the distances swap. The values 0 and 409 lie outside the curve and fall to
  // its ends.
  struct Case {
    int x, point;
  } const cases[] = {{0, 0}, {5, 0}, {24, 0}, {26, 1}, {140, 3}, {150, 4}, {405, 10}, {409, 10}};
  for (const Case& c : cases) {
    chosen.clear();
    Press(c.x);
    Release(c.x);
    EXPECT_EQ(chosen, std::vector<int>{c.point}) << c.x;
  }

  // A drag tells of each point it reaches once; a move without the button, or another button,
  // tells nothing.
  chosen.clear();
  // x 5 gives point 0 and 80 gives point 2, which stands at 85. 90 is still nearest to 2 and adds
  // nothing, and 400 jumps to 10 without reporting the points between.
  Press(5);
  MoveTo(80);
  MoveTo(90);
  MoveTo(400);
  Release(400);
  MoveTo(200, Qt::NoButton);
  Press(200, Qt::RightButton);
  EXPECT_EQ(chosen, (std::vector<int>{0, 2, 10}));
}

TEST_F(EvalGraphTest, RedsAdvantageFillsAboveTheLineAndBlacksBelow) {
  const QColor white(255, 255, 255);
  // Both tests ask for a clear lead of one channel, so white and grey pass neither.
  auto reddish = [](QRgb p) { return qRed(p) > qBlue(p) + 40 && qRed(p) > qGreen(p) + 40; };
  auto bluish = [](QRgb p) { return qBlue(p) > qRed(p) + 20; };

  // Five points stand 100 pixels apart, so x 150 lies between point 1 at 105 and point 2 at 205.
  // Rows 44 and 56 are six pixels either side of the zero line, which shows that only one side is
  // filled.
  graph.SetEvals(Flat(5, {300, 0}), std::vector<MoveMark>(4));
  QImage shown = Shown();
  EXPECT_TRUE(reddish(shown.pixel(150, 44)));
  EXPECT_TRUE(Near(shown.pixel(150, 56), white, 3));

  graph.SetEvals(Flat(5, {-300, 0}), std::vector<MoveMark>(4));
  shown = Shown();
  EXPECT_TRUE(Near(shown.pixel(150, 44), white, 3));
  EXPECT_TRUE(bluish(shown.pixel(150, 56)));

  // A mate stands at the edge, as any lead beyond ten soldiers does.
  graph.SetEvals(Flat(5, {0, 3}), std::vector<MoveMark>(4));
  // Row 8 is three pixels inside the top of the curve's area, so only a fill that reaches
  // practically the whole way up colours it. The grab is kept to be compared whole with that of a
  // very large lead.
  const QImage mate = Shown();
  EXPECT_TRUE(reddish(mate.pixel(150, 8)));
  graph.SetEvals(Flat(5, {5000, 0}), std::vector<MoveMark>(4));
  EXPECT_EQ(Shown(), mate);
  graph.SetEvals(Flat(5, {0, -2}), std::vector<MoveMark>(4));
  EXPECT_TRUE(bluish(Shown().pixel(150, 92)));

  // A point without a verdict breaks the curve rather than guessing across it.
  Evals gap = Flat(5, {300, 0});
  // Without point 2 both segments touching it go, leaving 0 to 1 and 3 to 4. The probes ten pixels
  // outside points 1 and 3 fall in those.
  gap[2].reset();
  graph.SetEvals(gap, std::vector<MoveMark>(4));
  shown = Shown();
  const int middle = qRound(graph.PointX(2));
  EXPECT_TRUE(Near(shown.pixel(middle, 44), white, 3));
  EXPECT_TRUE(reddish(shown.pixel(qRound(graph.PointX(1)) - 10, 44)));
  EXPECT_TRUE(reddish(shown.pixel(qRound(graph.PointX(3)) + 10, 44)));

  // The point on the board is a blue line across.
  EXPECT_TRUE(Near(shown.pixel(middle, 20), white, 3));
  // The gap leaves this column without any fill, so blue here can come only from the marker, which
  // is looked for both above and below the zero line.
  graph.SetCurrent(2);
  EXPECT_TRUE(bluish(Shown().pixel(middle, 20)));
  EXPECT_TRUE(bluish(Shown().pixel(middle, 80)));
}

TEST_F(EvalGraphTest, BlundersAndDubiousMovesAreDotsWhereTheyLed) {
  // Mark i belongs to the move from point i to point i + 1: the blunder at index 1 is drawn at
  // point 2 and the dubious move at index 2 at point 3. Lowering point 2 to -400 also checks that
  // its dot follows the curve's height.
  Evals evals = Flat(5, {0, 0});
  evals[2] = PositionEval{-400, 0};
  graph.SetEvals(evals, {MoveMark::kNone, MoveMark::kBlunder, MoveMark::kDubious, MoveMark::kNone});
  const QImage shown = Shown();
  // Dereferences the evaluation, so it may be asked only about points that have one.
  const auto dot = [&](int point) {
    return shown.pixel(QPointF(graph.PointX(point), graph.EvalY(*evals[point])).toPoint());
  };
  EXPECT_TRUE(Near(dot(2), EvalGraph::BlunderColor()));
  EXPECT_TRUE(Near(dot(3), EvalGraph::DubiousColor()));
  EXPECT_FALSE(Near(dot(1), EvalGraph::BlunderColor()));
  EXPECT_FALSE(Near(dot(1), EvalGraph::DubiousColor()));
  EXPECT_FALSE(Near(dot(4), EvalGraph::DubiousColor()));
}

// ---- The engines' dialog.

// Answers the dialog's questions to programs from a script, at once or when told.
struct ScriptedProbe {
  // An answer with a name and no error gets the program added; one with an error gets it refused.
  struct Answer {
    QString name, error;
  };
  // Records the path first, whichever way the answer goes. When deferred it keeps the callback and
  // leaves the script untouched, and there is room for one callback only. Otherwise `done` runs
  // before this returns, so an add is finished by the time click() returns.
  void operator()(const QString& path, std::function<void(const QString&, const QString&)> done) {
    asked.push_back(path);
    if (deferred) {
      waiting = std::move(done);
      return;
    }
    const Answer answer = answers.empty() ? Answer{} : answers.front();
    // Removed before `done` runs, so a question asked from inside it would get the next answer.
    if (!answers.empty()) answers.pop_front();
    done(answer.name, answer.error);
  }
  std::deque<Answer> answers;
  std::vector<QString> asked;
  bool deferred = false;
  std::function<void(const QString&, const QString&)> waiting;
};

// The defaults, one second and no depth, are what the dialog is expected to give a newly added
// program.
EngineConfig Engine(const char* path, const char* name, int millis = 1000, int depth = 0) {
  EngineConfig engine;
  engine.path = QString::fromUtf8(path);
  engine.name = QString::fromUtf8(name);
  engine.millis = millis;
  engine.depth = depth;
  return engine;
}

class EngineDialogTest : public ::testing::Test {
 protected:
  EngineDialogTest() {
    // An exhausted queue yields an empty path, which acts as a chooser closed without a choice.
    dialog.choosePath = [this] {
      if (paths.empty()) return QString();
      const QString path = paths.front();
      paths.pop_front();
      return path;
    };
    // Forwards to the member rather than handing over a copy, so that changes a test makes later
    // to `answers` or `deferred` take effect.
    dialog.probe = [this](const QString& path,
                          std::function<void(const QString&, const QString&)> done) {
      probe(path, std::move(done));
    };
  }
  template <typename T>
  T* Child(const char* name) {
    // EXPECT is used because ASSERT cannot appear in a function that returns a value; the name in
    // the message tells which control was not found.
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QTreeWidget* List() { return Child<QTreeWidget>("engines"); }
  QString Error() { return Child<QLabel>("engineError")->text(); }
  // The path is queued before the click, since click() runs the handler directly and the handler
  // asks for the path at once.
  void Add(const char* path) {
    paths.push_back(QString::fromUtf8(path));
    Child<QPushButton>("addEngine")->click();
  }
  void Select(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }
  // Gives -1 when no row is current, as in an empty list.
  int Selected() { return List()->indexOfTopLevelItem(List()->currentItem()); }
  // Turns name and path into std::string so that GoogleTest prints a mismatch legibly.
  std::vector<std::pair<std::string, std::string>> Rows() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
      rows.emplace_back(List()->topLevelItem(i)->text(0).toStdString(),
                        List()->topLevelItem(i)->text(1).toStdString());
    return rows;
  }
  void Press(QDialogButtonBox::StandardButton which) {
    Child<QDialogButtonBox>("")->button(which)->click();
  }

  const std::vector<EngineConfig> given{Engine("/usr/games/fairy-stockfish", "Fairy-Stockfish"),
                                        Engine("/opt/pikafish/pikafish", "Pikafish", 3000)};
  // Built from `given`, which therefore comes first. The callbacks use `paths` and `probe`,
  // declared later, but they are set in the constructor's body, when every member exists.
  EngineDialog dialog{nullptr, given};
  std::deque<QString> paths;
  ScriptedProbe probe;
};

TEST_F(EngineDialogTest, AddsAProgramUnderTheNameItGives) {
  ASSERT_EQ(dialog.objectName().toStdString(), "engineDialog");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "エンジンの管理");
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, std::string>>{
                        {"Fairy-Stockfish", "/usr/games/fairy-stockfish"},
                        {"Pikafish", "/opt/pikafish/pikafish"}}));

  probe.answers.push_back({QStringLiteral("Elephant 1.0"), QString()});
  Add("/home/u/engines/elephant");
  EXPECT_EQ(probe.asked, std::vector<QString>{QStringLiteral("/home/u/engines/elephant")});
  ASSERT_EQ(List()->topLevelItemCount(), 3);
  EXPECT_EQ(Rows()[2],
            (std::pair<std::string, std::string>{"Elephant 1.0", "/home/u/engines/elephant"}));
  EXPECT_EQ(Selected(), 2);
  EXPECT_TRUE(Error().isEmpty());

  // A slow program: the dialog waits for its answer, and one add at a time.
  probe.deferred = true;
  Add("/home/u/engines/slow");
  auto* add = Child<QPushButton>("addEngine");
  // The button stays disabled while an answer is outstanding, which is what keeps a second
  // question from being asked.
  EXPECT_FALSE(add->isEnabled());
  EXPECT_EQ(List()->topLevelItemCount(), 3);
  // Calling the kept callback by hand is the slow program's answer arriving; the row and the
  // button change within this call.
  probe.waiting(QStringLiteral("Slow"), QString());
  EXPECT_TRUE(add->isEnabled());
  ASSERT_EQ(List()->topLevelItemCount(), 4);
  EXPECT_EQ(Rows()[3].first, "Slow");

  // Choosing nothing asks nothing.
  Child<QPushButton>("addEngine")->click();
  EXPECT_EQ(probe.asked.size(), 2u);

  Press(QDialogButtonBox::Ok);
  // New engines follow the given ones in the order they were added.
  std::vector<EngineConfig> expected = given;
  expected.push_back(Engine("/home/u/engines/elephant", "Elephant 1.0"));
  expected.push_back(Engine("/home/u/engines/slow", "Slow"));
  EXPECT_EQ(dialog.engines(), expected);
  EXPECT_EQ(dialog.engines()[2].rankBase, -1);  // to be found out at its first game
}

TEST_F(EngineDialogTest, AProgramThatFailsIsNotAddedAndTheReasonIsShown) {
  probe.answers.push_back({QString(), QStringLiteral("エンジン「bad」が応答しません")});
  Add("/tmp/bad");
  EXPECT_EQ(List()->topLevelItemCount(), 2);
  EXPECT_EQ(Error().toStdString(), "エンジン「bad」が応答しません");
  EXPECT_TRUE(Child<QPushButton>("addEngine")->isEnabled());

  // The next add that succeeds clears the message.
  probe.answers.push_back({QStringLiteral("Good"), QString()});
  Add("/tmp/good");
  EXPECT_TRUE(Error().isEmpty());
  EXPECT_EQ(List()->topLevelItemCount(), 3);
}

TEST_F(EngineDialogTest, AProgramAlreadyListedIsSelectedNotAddedAgain) {
  // Moves off row 0 first; otherwise the later check that row 0 is selected would pass without the
  // dialog doing anything.
  Select(1);
  // The same file spelt with an extra "./", so comparing the raw text would miss the match. The
  // program must not even be asked.
  Add("/usr/games/./fairy-stockfish");
  EXPECT_TRUE(probe.asked.empty());
  EXPECT_EQ(List()->topLevelItemCount(), 2);
  EXPECT_EQ(Selected(), 0);
  EXPECT_FALSE(Error().isEmpty());
  Press(QDialogButtonBox::Ok);
  EXPECT_EQ(dialog.engines(), given);
}

TEST_F(EngineDialogTest, EachEngineKeepsItsOwnLimitAndRemovingTakesTheSelectedOne) {
  auto* byTime = Child<QRadioButton>("engineByTime");
  auto* byDepth = Child<QRadioButton>("engineByDepth");
  auto* seconds = Child<QDoubleSpinBox>("engineSeconds");
  auto* depth = Child<QSpinBox>("engineDepth");
  EXPECT_EQ(seconds->minimum(), 0.1);
  EXPECT_EQ(seconds->maximum(), 600.0);
  EXPECT_EQ(depth->minimum(), 1);
  EXPECT_EQ(depth->maximum(), 99);

  ASSERT_EQ(Selected(), 0);
  EXPECT_TRUE(byTime->isChecked());
  EXPECT_EQ(seconds->value(), 1.0);
  // Clicking the radio button swaps which of the two spin boxes is enabled.
  byDepth->click();
  EXPECT_TRUE(depth->isEnabled());
  EXPECT_FALSE(seconds->isEnabled());
  depth->setValue(20);

  Select(1);  // the second shows its own three seconds
  EXPECT_TRUE(byTime->isChecked());
  EXPECT_EQ(seconds->value(), 3.0);
  // Changed on row 1 only; going back to row 0 must still show depth 20, and not this engine's
  // limit.
  seconds->setValue(2.5);
  // Its ranks declared as counted from 0, where the first is left to be found out.
  auto* ranks = Child<QComboBox>("engineRanks");
  EXPECT_EQ(ranks->currentIndex(), 0);
  // Index 1 ends up as rankBase 0 and index 0 as -1, so the list index is not the value stored.
  ranks->setCurrentIndex(1);

  Select(0);
  EXPECT_TRUE(byDepth->isChecked());
  EXPECT_EQ(depth->value(), 20);
  EXPECT_EQ(ranks->currentIndex(), 0);
  Select(1);
  EXPECT_EQ(ranks->currentIndex(), 1);
  Press(QDialogButtonBox::Ok);
  EXPECT_EQ(dialog.engines()[1].rankBase, 0);
  EXPECT_EQ(dialog.engines()[0].rankBase, -1);
  Select(0);

  // With row 0 gone the remaining engine moves up and becomes current, so a second click removes
  // that one without a new selection.
  Child<QPushButton>("removeEngine")->click();
  EXPECT_EQ(
      Rows(),
      (std::vector<std::pair<std::string, std::string>>{{"Pikafish", "/opt/pikafish/pikafish"}}));
  EXPECT_EQ(Selected(), 0);
  Child<QPushButton>("removeEngine")->click();
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_FALSE(Child<QPushButton>("removeEngine")->isEnabled());
  EXPECT_FALSE(seconds->isEnabled());

  probe.answers.push_back({QStringLiteral("Pikafish"), QString()});
  Add("/opt/pikafish/pikafish");  // added again, with the default limit
  Press(QDialogButtonBox::Ok);
  // Equality with a fresh Engine() shows that the 2.5 seconds set before the removal did not
  // survive it.
  EXPECT_EQ(dialog.engines(),
            std::vector<EngineConfig>{Engine("/opt/pikafish/pikafish", "Pikafish")});
}

TEST_F(EngineDialogTest, CancelKeepsTheListAsGivenAndDropsAnAnswerStillToCome) {
  // One engine removed and another's limit changed give Cancel two kinds of edit to undo, besides
  // the add left pending.
  Child<QPushButton>("removeEngine")->click();
  Child<QRadioButton>("engineByDepth")->click();
  probe.deferred = true;
  Add("/tmp/late");
  Press(QDialogButtonBox::Cancel);
  // The answer arrives after the dialog was cancelled: it must add no row, and the button must not
  // stay disabled from the unfinished add.
  probe.waiting(QStringLiteral("Late"), QString());
  EXPECT_EQ(dialog.engines(), given);
  EXPECT_EQ(List()->topLevelItemCount(), 2);
  EXPECT_TRUE(Child<QPushButton>("addEngine")->isEnabled());
}

}  // namespace
}  // namespace sorveta::testing
