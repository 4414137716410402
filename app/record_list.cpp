#include "app/record_list.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "app/eval_graph.h"
#include "app/texts.h"

namespace sorveta {

RecordList::RecordList(QWidget* owner)
    : QWidget(owner, Qt::Window), list_(new QListWidget(this)), graph_(new EvalGraph(this)) {
  setObjectName(QStringLiteral("recordList"));
  setWindowTitle(QString::fromUtf8(texts::kRecordListTitle));
  list_->setObjectName(QStringLiteral("recordLines"));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 1);
  graph_->setObjectName(QStringLiteral("evalGraph"));
  graph_->hide();
  graph_->onChosen = [this](int point) {
    if (onChosen && list_->isEnabled()) onChosen(point);
  };
  layout->addWidget(graph_);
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
  current_ = current;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    QString text = QString::fromStdString(lines[i]);
    const MoveMark mark = i < static_cast<int>(marks_.size()) ? marks_[i] : MoveMark::kNone;
    if (mark != MoveMark::kNone)
      text += QString::fromUtf8(texts::kWideBlank) +
              QString::fromUtf8(mark == MoveMark::kBlunder ? texts::kBlunder : texts::kDubious);
    auto* item = new QListWidgetItem(text, list_);
    if (i >= current) item->setForeground(Qt::gray);
    if (mark == MoveMark::kBlunder) item->setBackground(QColor(250, 215, 210));
    if (mark == MoveMark::kDubious) item->setBackground(QColor(250, 238, 200));
  }
  graph_->SetCurrent(current);
  if (current > 0) {
    list_->setCurrentRow(current - 1);
    list_->scrollToItem(list_->item(current - 1));
  }
}

void RecordList::ShowAnalysis(const std::vector<std::optional<PositionEval>>& evals,
                              const std::vector<MoveMark>& marks) {
  const bool any = std::any_of(evals.begin(), evals.end(),
                               [](const std::optional<PositionEval>& e) { return e.has_value(); });
  marks_ = any ? marks : std::vector<MoveMark>();
  graph_->SetEvals(any ? evals : std::vector<std::optional<PositionEval>>(), marks_);
  graph_->SetCurrent(current_);
  graph_->setVisible(any);
}

void RecordList::SetChoosable(bool choosable) { list_->setEnabled(choosable); }

void RecordList::ShowBeside(const QWidget& main, const QFont& font) {
  if (!isVisible()) {
    list_->setFont(font);
    // The title bar shows the title and the program's name beside its buttons.
    const QString title = windowTitle() + QString::fromUtf8(texts::kTitleSeparator) +
                          QApplication::applicationDisplayName();
    const int lineWidth = QFontMetrics(font).horizontalAdvance(
        QString::fromUtf8(texts::kWidestRecordLine) + QString(6, QLatin1Char(' ')));
    const int width = std::max(
        {220, QFontMetrics(QApplication::font()).horizontalAdvance(title) + 140, lineWidth + 40});
    const QRect frame = main.frameGeometry();
    const QRect room = main.screen() ? main.screen()->availableGeometry() : QRect();
    const int gap = 8;
    const int right = frame.right() + 1 + gap;
    const int left = frame.left() - gap - width;
    // To the right where it fits, else to the left; failing both, on the side with more room,
    // kept on the screen.
    int x = right;
    if (room.isValid() && right + width > room.right() + 1) {
      if (left >= room.left() || room.right() + 1 - frame.right() < frame.left() - room.left())
        x = std::max(room.left(), left);
      else
        x = std::min(right, room.right() + 1 - width);
    }
    const QPoint at(x, frame.top());
    resize(width, std::max(360, frame.height()));
    move(at);
  }
  show();
  raise();
  activateWindow();
}

}  // namespace sorveta
