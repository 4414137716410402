#include "app/history_list.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/texts.h"

namespace sorveta {

HistoryList::HistoryList(QWidget* owner)
    : QWidget(owner, Qt::Window), tree_(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("historyList"));
  setWindowTitle(QString::fromUtf8(texts::kHistoryTitle));
  tree_->setObjectName(QStringLiteral("historyGames"));
  tree_->setRootIsDecorated(false);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setHeaderLabels({QString::fromUtf8(texts::kHistoryWhen), QString::fromUtf8(texts::kHistoryMode),
                          QString::fromUtf8(texts::kHistoryLevel),
                          QString::fromUtf8(texts::kHistoryResult),
                          QString::fromUtf8(texts::kHistoryReason),
                          QString::fromUtf8(texts::kHistoryLength)});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
  resize(640, 360);

  // Enter and a double-click both activate a row.
  connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
    if (onChosen) onChosen(item->data(0, Qt::UserRole).toString());
  });
  // Escape and Ctrl+W close it, as they close the record list.
  auto* close = new QAction(this);
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);
}

void HistoryList::ShowGames(const std::vector<KeptGame>& games, int leftOut) {
  // Older games past the list's limit stay on disk; the title says they are not listed.
  setWindowTitle(leftOut > 0 ? QString::fromUtf8(texts::kHistoryTitle) +
                                   QString::fromUtf8(texts::kHistoryNewestOnly)
                                       .arg(games.size())
                                       .arg(leftOut)
                             : QString::fromUtf8(texts::kHistoryTitle));
  tree_->clear();
  for (const KeptGame& game : games) {
    auto* item = new QTreeWidgetItem(tree_);
    item->setText(0, game.when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    if (game.readable) {
      item->setText(1, QString::fromUtf8(game.twoPlayers ? texts::kTwoPlayersMode
                                                         : texts::kComputerMode));
      item->setText(2, game.level);
      item->setText(5, QString::number(game.halfMoves));
      item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    } else {
      for (int column = 0; column < tree_->columnCount(); ++column)
        item->setForeground(column, Qt::gray);
    }
    item->setText(3, game.result);
    item->setText(4, game.reason);
    item->setData(0, Qt::UserRole, game.path);
  }
  for (int column = 0; column < tree_->columnCount(); ++column)
    tree_->resizeColumnToContents(column);
  if (!games.empty()) tree_->setCurrentItem(tree_->topLevelItem(0));
}

void HistoryList::SetChoosable(bool choosable) { tree_->setEnabled(choosable); }

QString HistoryList::PathAt(int row) const {
  const QTreeWidgetItem* item = tree_->topLevelItem(row);
  return item ? item->data(0, Qt::UserRole).toString() : QString();
}

}  // namespace sorveta
