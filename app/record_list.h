#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "record/game_analysis.h"

class QListWidget;

namespace sorveta {

class EvalGraph;

// A window listing every half-move of the game as the record column writes it. Lines after the
// current point (taken back, kept for やり直し) are shown grey; choosing a line asks to go to the
// point after it. After an analysis, 形勢グラフ under the lines shows the verdict on every
// point, and the lines of moves that lost much say so; a click on the graph goes there too.
class RecordList final : public QWidget {
 public:
  explicit RecordList(QWidget* owner);

  // Shows the lines, the first `current` of them played, and scrolls to the latest played one.
  void ShowLines(const std::vector<std::string>& lines, int current);
  // The verdicts on points 0..N and the marks of the half-moves; none: no graph, no marks.
  // Lines shown later carry the marks.
  void ShowAnalysis(const std::vector<std::optional<PositionEval>>& evals,
                    const std::vector<MoveMark>& marks);
  EvalGraph* graph() const { return graph_; }
  // Whether choosing a line may act now; a refused choice leaves the game as it is.
  void SetChoosable(bool choosable);
  // Opens beside `main` (to its right, else to its left, on the same screen), its lines in
  // `font`, wide enough for its title; already open, it only comes to the front.
  void ShowBeside(const QWidget& main, const QFont& font);
  QListWidget* list() const { return list_; }

  std::function<void(int point)> onChosen;  // the point after the chosen line

 private:
  QListWidget* list_;
  EvalGraph* graph_;
  std::vector<MoveMark> marks_;
  int current_ = 0;
};

}  // namespace sorveta
