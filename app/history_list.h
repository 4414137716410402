#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "session/game_history.h"

class QTreeWidget;

namespace sorveta {

// A window listing the games kept at their end, newest first: when, the mode, the level, the
// result and why the game ended, and its length. Choosing one (Enter or a double-click) asks to
// open its file.
class HistoryList final : public QWidget {
 public:
  explicit HistoryList(QWidget* owner);

  // leftOut: how many older games were not listed, which the title says.
  void ShowGames(const std::vector<KeptGame>& games, int leftOut = 0);
  // Whether choosing a game may act now; a refused choice leaves the game as it is.
  void SetChoosable(bool choosable);
  QTreeWidget* tree() const { return tree_; }
  // The file of row `row`, as listed.
  QString PathAt(int row) const;

  std::function<void(const QString& path)> onChosen;

 private:
  QTreeWidget* tree_;
};

}  // namespace sorveta
