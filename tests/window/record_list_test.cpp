/*
 * Shows small game records in a RecordList and checks what its rows, highlight, graph and
 * callbacks make of them. MakeTree builds the same branching record for every test, Note puts
 * comments and symbols on its nodes, and Rows reads the view back as plain values. After changing
 * or moving in a record, a test hands it to ShowRecord again before looking at the list. Rows are
 * mostly found through the model's RowOf, since comments and variations shift them. Keys, clicks
 * and menu requests are sent to the view, and the callbacks collect what it asks for.
 */
#include "app/record_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/eval_graph.h"
#include "app/record_tree_model.h"
#include "record/game_record.h"
#include "rules/game_state.h"

namespace sorveta {
namespace {

// The moves of the main line, and two lines beside it: instead of black's first reply, and,
// inside that one, instead of red's second move.
const std::vector<Move> kMainLine = {
    {2, 8, 5, 8}, {2, 1, 3, 3}, {1, 10, 1, 8}, {8, 1, 7, 3}};  // 炮二平五 馬2進3 車一進二 馬8進7
// Its first move is also the main line's fourth. The same move thus stands at two nodes, which
// only their numbers tell apart.
const std::vector<Move> kVariation = {{8, 1, 7, 3}, {8, 10, 7, 8}};
const std::vector<Move> kNested = {{2, 10, 3, 8}};

// The record together with the node numbers the tests need, taken while it is built. main[k] is
// the node reached after k moves.
struct Tree {
  GameRecord record;
  int main[5] = {};  // the main line's nodes, the root first
  int variation[2] = {};
  int nested = 0;
};

// Two players, so that every point may be gone to; the record stands at the main line's end.
Tree MakeTree() {
  RecordStart start;
  PlaceStartPosition(start.board, Handicap::kNone);
  start.mode = GameMode::kTwoPlayers;
  std::optional<ReplayError> error;
  Tree t{GameRecord::Replay(start, kMainLine, {}, &error)};
  EXPECT_FALSE(error.has_value());
  // NodeAt counts along the line the record stands on, which here is still the main line.
  for (int k = 0; k <= 4; ++k) t.main[k] = t.record.NodeAt(k);
  // AddLine takes the node to branch from and returns the node of the first move added. Branching
  // from main[1] makes the line an alternative to main[2].
  t.variation[0] = t.record.AddLine(t.main[1], kVariation);
  // The variation's second move is the only child its first move has at this point; the nested
  // line adds another.
  t.variation[1] = t.record.Tree().Node(t.variation[0]).children.at(0);
  t.nested = t.record.AddLine(t.variation[0], kNested);
  // The root is node 0, so a number above 0 means a move was really added.
  EXPECT_GT(t.nested, 0);
  return t;
}

// Works on a copy of the node's notes and sets it back, so fields not named here stay as they
// were. Both texts and the symbols are replaced: a second call for the same node drops what the
// first gave it.
void Note(Tree& t, int node, std::string before, std::string after,
          std::vector<std::uint8_t> nags = {}) {
  MoveNotes notes = t.record.Tree().Node(node).notes;
  notes.before = std::move(before);
  notes.after = std::move(after);
  notes.nags = std::move(nags);
  t.record.SetNotes(node, notes);
}

// What one row of the list says, as plain values, so that a whole list can be compared at once.
struct Row {
  std::string text;
  int depth;
  bool comment;
  int node;
  bool operator==(const Row&) const = default;
};

// GoogleTest prints rows with this when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << (row.comment ? "comment " : "move ") << row.node << " at depth " << row.depth
             << ": " << row.text;
}

std::vector<Row> Rows(const RecordView& view) {
  std::vector<Row> rows;
  const RecordTreeModel& model = view.rows();
  for (int i = 0; i < view.count(); ++i) {
    const QModelIndex index = model.index(i);
    rows.push_back({view.text(i).toStdString(), index.data(RecordTreeModel::kDepthRole).toInt(),
                    index.data(RecordTreeModel::kCommentRole).toBool(),
                    index.data(RecordTreeModel::kNodeRole).toInt()});
  }
  return rows;
}

// The move's own text, without the symbols and analysis marks the list adds behind it.
std::string Line(const Tree& t, int node) { return t.record.Tree().Node(node).rec.line; }

// A row without a colour of its own gives a default brush, which is black, so it counts as not
// grey.
bool Grey(const RecordView& view, int row) {
  return view.rows().index(row).data(Qt::ForegroundRole).value<QBrush>().color() ==
         QColor(Qt::gray);
}

class RecordListTest : public ::testing::Test {
 protected:
  // The list is shown and sized so that its rows have places to click, and made the active window
  // with the focus in the view so that keys and shortcuts arrive.
  RecordListTest() {
    list.resize(260, 400);
    list.show();
    QApplication::setActiveWindow(&list);
    view->setFocus();
  }

  // Must stay declared before view, which is initialised from it.
  RecordList list{nullptr};
  RecordView* view = list.list();
};

TEST_F(RecordListTest, ShowsVariationsUnderTheMovesTheyReplaceWithSymbolsAndComments) {
  Tree t = MakeTree();
  Note(t, GameTree::kRoot, "", "A game\nof two lines");
  Note(t, t.main[1], "", "the usual start", {1});
  Note(t, t.variation[0], "or else", "", {5, 146});  // 146 is no move symbol
  Note(t, t.main[3], "", "", {4, 2});
  list.ShowRecord(t.record);
  ASSERT_EQ(t.record.Tree().Node(t.main[1]).rec.line, "001:炮二平五");
  const std::vector<Row> expected = {
      {"A game of two lines", 0, true, 0},
      {"001:炮二平五!", 0, false, t.main[1]},
      {"the usual start", 0, true, t.main[1]},
      {Line(t, t.main[2]), 0, false, t.main[2]},
      {"or else", 1, true, t.variation[0]},
      {Line(t, t.variation[0]) + "!?", 1, false, t.variation[0]},
      {Line(t, t.variation[1]), 1, false, t.variation[1]},
      {Line(t, t.nested), 2, false, t.nested},
      {Line(t, t.main[3]) + "???", 0, false, t.main[3]},
      {Line(t, t.main[4]), 0, false, t.main[4]},
  };
  EXPECT_EQ(Rows(*view), expected);
  // Row 9 is the main line's last move, where MakeTree leaves the record.
  EXPECT_EQ(view->currentRow(), 9);
  const QModelIndex comment = view->rows().index(2);
  EXPECT_TRUE(comment.data(Qt::FontRole).value<QFont>().italic());
  EXPECT_FALSE(view->rows().index(1).data(Qt::FontRole).isValid());
  EXPECT_EQ(comment.data(Qt::ToolTipRole).toString().toStdString(), "the usual start");
}

TEST_F(RecordListTest, AStepMovesTheHighlightAndTheGreyingWithoutBuildingTheRowsAgain) {
  Tree t = MakeTree();
  list.ShowRecord(t.record);
  const RecordTreeModel& model = view->rows();
  // Builds counts how often the rows were made; comparing it later shows which calls only
  // repainted.
  const int builds = model.Builds();
  const int rows = view->count();

  QSignalSpy told(&model, &QAbstractItemModel::dataChanged);
  ASSERT_TRUE(t.record.GoTo(1));
  list.ShowRecord(t.record);
  // The view is told of the rows greyed now, and of no wide range, which it would walk.
  std::set<int> repainted;
  for (const QList<QVariant>& change : told) {
    const int top = change[0].toModelIndex().row(), bottom = change[1].toModelIndex().row();
    // Without notes the main line's moves 2, 3 and 4 are at rows 1, 5 and 6, with the variations
    // between. A single range over them would span 5 and fail here.
    EXPECT_LE(bottom - top, 2);
    for (int row = top; row <= bottom; ++row) repainted.insert(row);
  }
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(repainted.count(model.RowOf(t.main[k])), 1u) << k;
  EXPECT_EQ(view->currentRow(), model.RowOf(t.main[1]));
  EXPECT_EQ(list.graph()->current(), 1);
  EXPECT_FALSE(Grey(*view, model.RowOf(t.main[1])));
  for (int k = 2; k <= 4; ++k) EXPECT_TRUE(Grey(*view, model.RowOf(t.main[k]))) << k;
  EXPECT_FALSE(Grey(*view, model.RowOf(t.variation[1]))) << "off the record's line";

  // Into the nested variation: its line is the one greyed after the point.
  ASSERT_TRUE(t.record.GoToNode(t.variation[0]));
  list.ShowRecord(t.record);
  EXPECT_EQ(view->currentRow(), model.RowOf(t.variation[0]));
  EXPECT_TRUE(view->selectionModel()->isRowSelected(view->currentRow(), {}));
  // The record's line now runs on through the variation's second move, so that one is greyed,
  // while the main line's moves and the nested line are off it and keep their colour.
  EXPECT_TRUE(Grey(*view, model.RowOf(t.variation[1])));
  EXPECT_FALSE(Grey(*view, model.RowOf(t.main[3])));
  EXPECT_FALSE(Grey(*view, model.RowOf(t.nested)));

  // At the start nothing is highlighted.
  ASSERT_TRUE(t.record.GoTo(0));
  list.ShowRecord(t.record);
  // The start has no move row of its own to highlight.
  EXPECT_EQ(view->currentRow(), -1);
  EXPECT_EQ(model.Builds(), builds);
  EXPECT_EQ(view->count(), rows);

  // A change to the tree or its notes builds them again.
  Note(t, t.main[2], "", "a comment");
  list.ShowRecord(t.record);
  EXPECT_EQ(model.Builds(), builds + 1);
  // The new comment takes one row, and the one-move line added next takes another.
  EXPECT_EQ(view->count(), rows + 1);
  ASSERT_GT(t.record.AddLine(t.main[3], {{1, 4, 1, 5}}), 0);
  list.ShowRecord(t.record);
  EXPECT_EQ(model.Builds(), builds + 2);
  EXPECT_EQ(view->count(), rows + 2);
}

// A record moved into the place of another, with as many nodes, is shown anew.
TEST_F(RecordListTest, ARecordMovedIntoThePlaceOfAnotherIsShownAnew) {
  // Both records have the same shape and are shown from the same object, so neither the address
  // nor the number of nodes tells them apart.
  Tree first = MakeTree();
  Tree second = MakeTree();
  Note(second, second.main[1], "", "only in the second");
  Note(first, first.main[2], "", "only in the first");
  GameRecord shown = std::move(first.record);
  list.ShowRecord(shown);
  shown = std::move(second.record);
  list.ShowRecord(shown);
  // Row 1 is the comment under the first move. In the first record that row is the second move, so
  // rows left over from it would fail here.
  EXPECT_EQ(view->text(1).toStdString(), "only in the second");
}

TEST_F(RecordListTest, TheAnalysisMarksFollowTheRecordsLineNotTheRows) {
  Tree t = MakeTree();
  Note(t, GameTree::kRoot, "", "game comment");
  ASSERT_TRUE(t.record.GoToNode(t.variation[1]));
  // The record's line has three moves here, hence four positions, the start included, and three
  // marks.
  std::vector<std::optional<PositionEval>> evals(4, PositionEval{});
  list.ShowAnalysis(evals, {MoveMark::kNone, MoveMark::kBlunder, MoveMark::kDubious});
  list.ShowRecord(t.record);
  const RecordTreeModel& model = view->rows();
  // Finds rows by node, because the game's comment takes row 0 and pushes the moves down.
  auto text = [&](int node) { return view->text(model.RowOf(node)).toStdString(); };
  EXPECT_EQ(text(t.main[1]), Line(t, t.main[1]));
  // The second mark goes to the second move of the line the record stands on. main[2] is a second
  // move too, but off that line, and stays unmarked.
  EXPECT_EQ(text(t.variation[0]), Line(t, t.variation[0]) + "\u3000悪手");
  EXPECT_EQ(text(t.variation[1]), Line(t, t.variation[1]) + "\u3000疑問手");
  EXPECT_EQ(text(t.main[2]), Line(t, t.main[2]));
  EXPECT_EQ(text(t.main[3]), Line(t, t.main[3]));
  EXPECT_EQ(list.graph()->current(), 3);
}

TEST_F(RecordListTest, KeysStepAndClicksChooseTheNodeOfTheRow) {
  Tree t = MakeTree();
  Note(t, t.main[2], "", "said of the second move");
  list.ShowRecord(t.record);
  std::vector<RecordStep> steps;
  std::vector<int> chosen;
  list.onStep = [&](RecordStep step) { steps.push_back(step); };
  list.onNodeChosen = [&](int node) { chosen.push_back(node); };
  // With onNodeChosen set, a choice must go there alone, whether or not its row is on the record's
  // line.
  list.onChosen = [&](int) { ADD_FAILURE() << "a node is asked for when someone takes it"; };
  int undone = 0;
  auto* undo = new QAction(&list);
  undo->setShortcut(QKeySequence::Undo);
  QObject::connect(undo, &QAction::triggered, [&] { ++undone; });
  list.addAction(undo);

  const struct {
    Qt::Key key;
    RecordStep step;
  } keys[] = {{Qt::Key_Home, RecordStep::kFirst},     {Qt::Key_End, RecordStep::kLast},
              {Qt::Key_Left, RecordStep::kPrevious},  {Qt::Key_Right, RecordStep::kNext},
              {Qt::Key_Up, RecordStep::kVariationUp}, {Qt::Key_Down, RecordStep::kVariationDown}};
  for (const auto& k : keys) {
    // Cleared for each key, so the comparison also catches a key that asks twice.
    steps.clear();
    QTest::keyClick(view, k.key);
    EXPECT_EQ(steps, std::vector<RecordStep>{k.step}) << k.key;
  }
  EXPECT_EQ(view->currentRow(), view->rows().RowOf(t.main[4])) << "the keys only ask";
  // The window's shortcuts reach it through the list.
  QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(undone, 1);

  const RecordTreeModel& model = view->rows();
  for (int node : {t.nested, t.main[2]}) {
    const QRect row = view->visualRect(model.index(model.RowOf(node)));
    // Mouse events go to the viewport, whose coordinates visualRect gives.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
  }
  // A comment's row stands for the move it is said of.
  const QRect comment = view->visualRect(model.index(model.RowOf(t.main[2]) + 1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, comment.center());
  // Moving the current row by itself must ask for nothing; only Return does, so chosen ends with
  // four entries and not five.
  view->setCurrentRow(model.RowOf(t.variation[1]));
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(chosen, (std::vector<int>{t.nested, t.main[2], t.main[2], t.variation[1]}));

  // Refused while the record may not be changed.
  chosen.clear();
  list.SetChoosable(false);
  // The signal is emitted directly, so the refusal has to come from whatever handles it.
  emit view->clicked(model.index(model.RowOf(t.main[1])));
  EXPECT_TRUE(chosen.empty());
}

TEST_F(RecordListTest, WithNoOneToTakeANodeARowOfTheLineAsksForItsPoint) {
  Tree t = MakeTree();
  list.ShowRecord(t.record);
  std::vector<int> points;
  list.onChosen = [&](int point) { points.push_back(point); };
  const RecordTreeModel& model = view->rows();
  for (int node : {t.main[2], t.variation[0], t.main[4]})
    emit view->clicked(model.index(model.RowOf(node)));
  // Three rows are clicked but only two points asked for: the variation's move is not on the
  // record's line and has no point there. A point is the number of moves played, so main[2] gives
  // 2.
  EXPECT_EQ(points, (std::vector<int>{2, 4}));
}

TEST_F(RecordListTest, TheCommandsMenuIsOnTheBarOnceFilledAndOnTheRows) {
  Tree t = MakeTree();
  list.ShowRecord(t.record);
  auto* bar = list.findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isVisible()) << "an empty menu";
  QAction* promote = list.commandMenu()->addAction(QStringLiteral("変化を本譜にする"));
  EXPECT_TRUE(bar->isVisible());
  ASSERT_EQ(bar->actions().size(), 1);
  EXPECT_EQ(bar->actions()[0]->menu(), list.commandMenu());

  // A right click makes its row the current move, then offers the commands for it.
  std::vector<int> chosen;
  list.onNodeChosen = [&](int node) { chosen.push_back(node); };
  const QRect row = view->visualRect(view->rows().index(view->rows().RowOf(t.nested)));
  // Stands in for the right click; the position is in the viewport's coordinates.
  emit view->customContextMenuRequested(row.center());
  EXPECT_EQ(chosen, std::vector<int>{t.nested});
  // The menu is still open after the signal has returned, so it has to be opened without waiting
  // for a choice; a blocking call would hold the test up here.
  EXPECT_EQ(QApplication::activePopupWidget(), list.commandMenu());
  list.commandMenu()->close();

  list.commandMenu()->removeAction(promote);
  // The bar follows the menu both ways: it goes again with the last command.
  EXPECT_FALSE(bar->isVisible());
}

}  // namespace
}  // namespace sorveta
