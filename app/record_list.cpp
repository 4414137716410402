#include "app/record_list.h"

#include <QAction>
#include <QListWidget>
#include <QVBoxLayout>

#include "session/texts.h"

namespace sorveta {

RecordList::RecordList(QWidget* owner) : QWidget(owner, Qt::Window), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("recordList"));
  setWindowTitle(QString::fromUtf8(texts::kRecordListTitle));
  list_->setObjectName(QStringLiteral("recordLines"));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  resize(220, 360);

  connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    if (onChosen) onChosen(list_->row(item) + 1);
  });
  // Escape and Ctrl+W close it, as they close the help.
  auto* close = new QAction(this);
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);
}

void RecordList::ShowLines(const std::vector<std::string>& lines, int current) {
  list_->clear();
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(lines[i]), list_);
    if (i >= current) item->setForeground(Qt::gray);
  }
  if (current > 0) {
    list_->setCurrentRow(current - 1);
    list_->scrollToItem(list_->item(current - 1));
  }
}

void RecordList::SetChoosable(bool choosable) { list_->setEnabled(choosable); }

}  // namespace sorveta
