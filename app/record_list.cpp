#include "app/record_list.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/eval_graph.h"
#include "app/record_tree_model.h"
#include "app/texts.h"

namespace sorveta {

namespace {

// The title of the list window's menu of the tree's commands.
constexpr char kCommandMenuTitle[] = "編集(&E)";

// Variations deeper than this are indented no further, so that their moves stay readable.
constexpr int kDeepestIndent = 8;

// Indents each row by its variation's depth, a wide blank a level.
class IndentDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented = option;
    const int depth = std::min(index.data(RecordTreeModel::kDepthRole).toInt(), kDeepestIndent);
    indented.rect.setLeft(option.rect.left() +
                          depth * option.fontMetrics.horizontalAdvance(QChar(0x3000)));
    QStyledItemDelegate::paint(painter, indented, index);
  }
};

std::optional<RecordStep> StepOf(const QKeyEvent& event) {
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
  switch (event.key()) {
    case Qt::Key_Home:
      return RecordStep::kFirst;
    case Qt::Key_End:
      return RecordStep::kLast;
    case Qt::Key_Left:
      return RecordStep::kPrevious;
    case Qt::Key_Right:
      return RecordStep::kNext;
    case Qt::Key_Up:
      return RecordStep::kVariationUp;
    case Qt::Key_Down:
      return RecordStep::kVariationDown;
    default:
      return std::nullopt;
  }
}

}  // namespace

RecordView::RecordView(QWidget* parent) : QListView(parent), rows_(new RecordTreeModel(this)) {
  setModel(rows_);
  setItemDelegate(new IndentDelegate(this));
  // Every row is one line high, so that a tree of any size is laid out and scrolled at once.
  setUniformItemSizes(true);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int RecordView::count() const { return rows_->rowCount(); }

QString RecordView::text(int row) const { return rows_->index(row).data().toString(); }

int RecordView::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void RecordView::setCurrentRow(int row) {
  if (row < 0 || row >= count())
    selectionModel()->clear();
  else
    setCurrentIndex(rows_->index(row));
}

void RecordView::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<RecordStep> step = StepOf(*event); step && onStep) {
    onStep(*step);
    return event->accept();
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers() == Qt::NoModifier && onRowChosen && currentRow() >= 0) {
    onRowChosen(currentRow());
    return event->accept();
  }
  QListView::keyPressEvent(event);
}

// Every row is one line high whatever it says, so a row's new greying or mark moves no row: the
// rows are painted again without QListView laying out the whole list, as it would.
void RecordView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles) {
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

RecordList::RecordList(QWidget* owner)
    : QWidget(owner, Qt::Window),
      list_(new RecordView(this)),
      graph_(new EvalGraph(this)),
      bar_(new QMenuBar(this)),
      commands_(new QMenu(QString::fromUtf8(kCommandMenuTitle), this)) {
  setObjectName(QStringLiteral("recordList"));
  setWindowTitle(QString::fromUtf8(texts::kRecordListTitle));
  list_->setObjectName(QStringLiteral("recordLines"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(bar_);
  layout->addWidget(list_, 1);
  graph_->setObjectName(QStringLiteral("evalGraph"));
  graph_->hide();
  graph_->onChosen = [this](int point) {
    if (onChosen && list_->isEnabled()) onChosen(point);
  };
  layout->addWidget(graph_);
  resize(220, 360);

  commands_->setObjectName(QStringLiteral("recordCommands"));
  bar_->addMenu(commands_);
  // The bar shows only once the menu has something in it.
  bar_->hide();
  commands_->installEventFilter(this);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The commands act on the current move, so the row under the pointer becomes it first.
    if (const QModelIndex index = list_->indexAt(at); index.isValid()) ChooseRow(index.row());
    if (!commands_->isEmpty()) commands_->popup(list_->viewport()->mapToGlobal(at));
  });

  connect(list_, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { ChooseRow(index.row()); });
  list_->onRowChosen = [this](int row) { ChooseRow(row); };
  list_->onStep = [this](RecordStep step) {
    if (onStep) onStep(step);
  };
  // Escape and Ctrl+W close it, as they close the help.
  auto* close = new QAction(this);
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);
}

bool RecordList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == commands_ &&
      (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)) {
    // ActionRemoved comes while the action is still listed.
    const qsizetype left =
        commands_->actions().size() - (event->type() == QEvent::ActionRemoved ? 1 : 0);
    bar_->setVisible(left > 0);
  }
  return QWidget::eventFilter(watched, event);
}

void RecordList::ChooseRow(int row) {
  if (!list_->isEnabled() || row < 0 || row >= list_->count()) return;
  const RecordTreeModel& rows = list_->rows();
  const int node = rows.NodeOf(row);
  if (onNodeChosen) return onNodeChosen(node);
  // No one to take a node: the point of the line it is, if it is on it.
  const int point = rows.PointOf(node);
  if (point >= 0 && onChosen) onChosen(point);
}

void RecordList::ShowRecord(const GameRecord& record) {
  RecordTreeModel& rows = list_->rows();
  rows.SetMarks(marks_);
  rows.Show(record);
  ShowCurrent();
}

void RecordList::ShowCurrent() {
  const RecordTreeModel& rows = list_->rows();
  const int node = rows.CurrentNode();
  graph_->SetCurrent(rows.Cursor());
  const int row = rows.RowOf(node);
  list_->setCurrentRow(row);
  if (row >= 0)
    list_->scrollTo(rows.index(row));
  else
    list_->scrollToTop();
}

void RecordList::ShowAnalysis(const std::vector<std::optional<PositionEval>>& evals,
                              const std::vector<MoveMark>& marks) {
  const bool any = std::any_of(evals.begin(), evals.end(),
                               [](const std::optional<PositionEval>& e) { return e.has_value(); });
  marks_ = any ? marks : std::vector<MoveMark>();
  list_->rows().SetMarks(marks_);
  graph_->SetEvals(any ? evals : std::vector<std::optional<PositionEval>>(), marks_);
  graph_->SetCurrent(list_->rows().Cursor());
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
