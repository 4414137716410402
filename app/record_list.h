#pragma once

#include <QListView>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "record/game_analysis.h"

class QMenu;
class QMenuBar;

namespace sorveta {

class EvalGraph;
class GameRecord;
class RecordTreeModel;

// Where a key in the list asks to go: the first, last, previous or next move of the line, or the
// previous or next of the moves that could have been made instead of the current one.
enum class RecordStep { kFirst, kLast, kPrevious, kNext, kVariationUp, kVariationDown };

// The list's rows, one per move or comment of the game's tree (RecordTreeModel). Home, End, Left
// and Right step along the line and Up and Down across the variations, through onStep; Return
// chooses the current row; every other key is the list's own or the window's.
class RecordView final : public QListView {
 public:
  explicit RecordView(QWidget* parent);

  RecordTreeModel& rows() const { return *rows_; }
  int count() const;
  QString text(int row) const;
  int currentRow() const;
  void setCurrentRow(int row);

  std::function<void(RecordStep)> onStep;
  std::function<void(int row)> onRowChosen;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) override;

 private:
  RecordTreeModel* rows_;
};

// A window listing every half-move of the game as the record column writes it, with its
// variations, each under the move it replaces and indented by its depth, the move symbols after
// the moves and the comments on rows of their own. Moves of the line after the current point
// (taken back, kept for やり直し) are shown grey; choosing a row asks to go to its move. After an
// analysis, 形勢グラフ under the rows shows the verdict on every point, and the moves of the line
// that lost much say so; a click on the graph goes there too.
class RecordList final : public QWidget {
 public:
  explicit RecordList(QWidget* owner);

  // Shows the record's whole tree, its current move highlighted and scrolled to. The rows are
  // built again only when the tree has changed since; a step only moves the highlight.
  void ShowRecord(const GameRecord& record);
  // The verdicts on points 0..N and the marks of the line's half-moves; none: no graph, no
  // marks.
  void ShowAnalysis(const std::vector<std::optional<PositionEval>>& evals,
                    const std::vector<MoveMark>& marks);
  EvalGraph* graph() const { return graph_; }
  // Whether choosing a row may act now; a refused choice leaves the game as it is.
  void SetChoosable(bool choosable);
  // Opens beside `main` (to its right, else to its left, on the same screen), its rows in
  // `font`, wide enough for its title; already open, it only comes to the front.
  void ShowBeside(const QWidget& main, const QFont& font);
  RecordView* list() const { return list_; }
  // The tree's commands, for whoever fills it: the rows' context menu, and the window's menu bar
  // once it holds an action.
  QMenu* commandMenu() const { return commands_; }

  std::function<void(int point)> onChosen;  // a point of the line: the graph's choice
  std::function<void(int node)> onNodeChosen;
  std::function<void(RecordStep)> onStep;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseRow(int row);
  // Highlights the current move and scrolls to it; at the start, nothing and the top.
  void ShowCurrent();

  RecordView* list_;
  EvalGraph* graph_;
  QMenuBar* bar_;
  QMenu* commands_;
  std::vector<MoveMark> marks_;
};

}  // namespace sorveta
