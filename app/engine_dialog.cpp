/*
 * Lets the player add and remove engines and set how each one thinks, working on a copy of the
 * list. The edits go into edited_; done copies them to chosen_ on OK and takes them back from
 * chosen_ on Cancel. Each row of the tree stands for the entry of edited_ at the same index, so
 * every change to the list is followed by ShowList. ShowLimit carries the selected entry into the
 * fields and TakeLimit carries the fields back, with signals blocked in the first so that it does
 * not set off the second. Adding may wait for a probe's answer, which is matched by number.
 */
#include "app/engine_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "app/texts.h"

namespace sorveta {
namespace {

// What rankBase holds for each of texts::kEngineRankChoices: found out, 0..9, 1..10.
constexpr int kRankBases[] = {-1, 0, 1};
// The combo box's index is used as an index into kRankBases, so both lists need the same length
// and order.
static_assert(std::size(kRankBases) == std::size(texts::kEngineRankChoices));

// The depth offered when an engine that thinks by time is switched to a depth.
constexpr int kFirstDepth = 10;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The same program named twice, perhaps through a link or with a different spelling.
bool SameProgram(const QString& a, const QString& b) {
  if (QDir::cleanPath(a) == QDir::cleanPath(b)) return true;
  // The canonical path is empty for a file that does not exist, so two missing files with
  // different names are not taken for the same program.
  const QString canonical = QFileInfo(a).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

}  // namespace

EngineDialog::EngineDialog(QWidget* parent, std::vector<EngineConfig> engines)
    : QDialog(parent),
      chosen_(std::move(engines)),
      edited_(chosen_),
      list_(new QTreeWidget(this)),
      add_(new QPushButton(Utf8(texts::kAddEngineButton), this)),
      remove_(new QPushButton(Utf8(texts::kRemoveEngineButton), this)),
      limit_(new QGroupBox(Utf8(texts::kEngineLimitTitle), this)),
      byTime_(new QRadioButton(Utf8(texts::kEngineByTime), limit_)),
      byDepth_(new QRadioButton(Utf8(texts::kEngineByDepth), limit_)),
      seconds_(new QDoubleSpinBox(limit_)),
      depth_(new QSpinBox(limit_)),
      ranks_(new QComboBox(limit_)),
      message_(new QLabel(this)) {
  setObjectName(QStringLiteral("engineDialog"));
  setWindowTitle(Utf8(texts::kEngineDialogTitle));

  list_->setObjectName(QStringLiteral("engines"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHeaderLabels({Utf8(texts::kEngineNameColumn), Utf8(texts::kEngineProgramColumn)});
  list_->header()->setStretchLastSection(true);
  list_->setAccessibleName(Utf8(texts::kEngineDialogTitle));
  add_->setObjectName(QStringLiteral("addEngine"));
  remove_->setObjectName(QStringLiteral("removeEngine"));
  // In a dialog push buttons are auto-default, and Return could then press this one instead of OK.
  remove_->setAutoDefault(false);
  add_->setAutoDefault(false);
  message_->setObjectName(QStringLiteral("engineError"));
  message_->setWordWrap(true);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  byTime_->setObjectName(QStringLiteral("engineByTime"));
  byDepth_->setObjectName(QStringLiteral("engineByDepth"));
  seconds_->setObjectName(QStringLiteral("engineSeconds"));
  seconds_->setRange(0.1, 600.0);
  seconds_->setDecimals(1);
  seconds_->setSingleStep(0.5);
  seconds_->setValue(1.0);
  seconds_->setSuffix(Utf8(texts::kEngineSeconds));
  // The mnemonic is cut from the label so that a screen reader does not read it out.
  seconds_->setAccessibleName(Utf8(texts::kEngineByTime).remove(QStringLiteral("(&T)")));
  depth_->setObjectName(QStringLiteral("engineDepth"));
  depth_->setRange(1, 99);
  depth_->setValue(kFirstDepth);
  depth_->setAccessibleName(Utf8(texts::kEngineByDepth).remove(QStringLiteral("(&P)")));
  // The starting values are set before the signals are connected, so none of them reaches
  // TakeLimit.
  byTime_->setChecked(true);
  depth_->setEnabled(false);
  // Most engines say how they count ranks by the moves they make; one that cannot be told is
  // declared here.
  ranks_->setObjectName(QStringLiteral("engineRanks"));
  for (const char* choice : texts::kEngineRankChoices) ranks_->addItem(Utf8(choice));
  auto* ranksLabel = new QLabel(Utf8(texts::kEngineRanksLabel), limit_);
  ranksLabel->setBuddy(ranks_);

  auto* limits = new QGridLayout(limit_);
  limits->addWidget(byTime_, 0, 0);
  limits->addWidget(seconds_, 0, 1);
  limits->addWidget(byDepth_, 1, 0);
  limits->addWidget(depth_, 1, 1);
  limits->addWidget(ranksLabel, 2, 0);
  limits->addWidget(ranks_, 2, 1);
  limits->setColumnStretch(2, 1);

  auto* row = new QHBoxLayout;
  row->addWidget(add_);
  row->addWidget(remove_);
  row->addStretch();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(row);
  layout->addWidget(message_);
  layout->addWidget(limit_);
  layout->addWidget(buttons);
  resize(560, 380);

  connect(add_, &QPushButton::clicked, this, &EngineDialog::Add);
  connect(remove_, &QPushButton::clicked, this, &EngineDialog::Remove);
  connect(list_, &QTreeWidget::currentItemChanged, this, &EngineDialog::ShowLimit);
  // One connection serves both radio buttons: they share a parent and exclude each other, so
  // choosing either one toggles byDepth_.
  connect(byDepth_, &QRadioButton::toggled, this, [this](bool byDepth) {
    seconds_->setEnabled(!byDepth);
    depth_->setEnabled(byDepth);
    TakeLimit();
  });
  connect(seconds_, &QDoubleSpinBox::valueChanged, this, &EngineDialog::TakeLimit);
  connect(depth_, &QSpinBox::valueChanged, this, &EngineDialog::TakeLimit);
  connect(ranks_, &QComboBox::currentIndexChanged, this, &EngineDialog::TakeLimit);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  ShowList(edited_.empty() ? -1 : 0);
}

void EngineDialog::done(int result) {
  ++asks_;  // an answer still to come belongs to this showing only
  // An answer dropped because of the new number never reaches Added, which would have enabled the
  // button again.
  add_->setEnabled(true);
  if (result == QDialog::Accepted) {
    chosen_ = edited_;
  } else {
    // The dialog may be shown again, so a cancelled showing leaves the fields and rows as OK last
    // left them.
    edited_ = chosen_;
    ShowList(edited_.empty() ? -1 : 0);
  }
  Tell(QString(), false);
  QDialog::done(result);
}

void EngineDialog::Add() {
  Tell(QString(), false);
  const QString path = choosePath
                           ? choosePath()
                           : QFileDialog::getOpenFileName(this, Utf8(texts::kChooseEngineTitle));
  if (path.isEmpty()) return;
  // A program already listed is selected instead of being added a second time.
  for (std::size_t i = 0; i < edited_.size(); ++i) {
    if (!SameProgram(edited_[i].path, path)) continue;
    ShowList(static_cast<int>(i));
    Tell(Utf8(texts::kEngineAlreadyListed), false);
    return;
  }
  if (!probe) {
    Added(path, QString(), QString());
    return;
  }
  const int ask = ++asks_;
  // Disabled before the probe is called, because the probe may answer at once and Added then has
  // to have the last word on the button and the message.
  add_->setEnabled(false);
  Tell(Utf8(texts::kAskingEngine), false);
  QPointer<EngineDialog> self(this);
  probe(path, [self, ask, path](const QString& name, const QString& error) {
    // The answer may come after the dialog is destroyed, which empties self, or after it was
    // closed, which raises asks_.
    if (self && ask == self->asks_) self->Added(path, name, error);
  });
}

void EngineDialog::Added(const QString& path, const QString& name, const QString& error) {
  add_->setEnabled(true);
  if (!error.isEmpty()) {
    Tell(error, true);
    return;
  }
  EngineConfig engine;
  engine.path = path;
  // An engine that answers with no name, or was not asked, goes by its file's name.
  engine.name = name.isEmpty() ? QFileInfo(path).fileName() : name;
  edited_.push_back(engine);
  ShowList(static_cast<int>(edited_.size()) - 1);
  Tell(QString(), false);
}

void EngineDialog::Remove() {
  const int row = Selected();
  if (row < 0) return;
  Tell(QString(), false);
  edited_.erase(edited_.begin() + row);
  // Keeps the selection near the removed row: removing row 2 of 3 selects row 1, and removing the
  // only row gives -1, no selection.
  ShowList(std::min(row, static_cast<int>(edited_.size()) - 1));
}

void EngineDialog::ShowList(int selected) {
  {
    // Clearing and refilling would report changes of the current item while the rows do not yet
    // match edited_. The block ends before ShowLimit is called once for the finished list.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const EngineConfig& engine : edited_) {
      auto* item = new QTreeWidgetItem(list_);
      item->setText(0, engine.name);
      item->setText(1, QDir::toNativeSeparators(engine.path));
      item->setToolTip(1, item->text(1));
    }
    list_->resizeColumnToContents(0);
    if (selected >= 0) list_->setCurrentItem(list_->topLevelItem(selected));
  }
  ShowLimit();
}

int EngineDialog::Selected() const {
  QTreeWidgetItem* item = list_->currentItem();
  return item ? list_->indexOfTopLevelItem(item) : -1;
}

void EngineDialog::ShowLimit() {
  const int row = Selected();
  remove_->setEnabled(row >= 0);
  limit_->setEnabled(row >= 0);
  if (row < 0) return;
  const EngineConfig& engine = edited_[row];
  // Without these blocks the first field set would call TakeLimit, which would write the previous
  // engine's other values into this one.
  const QSignalBlocker quietTime(byTime_);
  const QSignalBlocker quietDepth(byDepth_);
  const QSignalBlocker quietSeconds(seconds_);
  const QSignalBlocker quietPlies(depth_);
  const QSignalBlocker quietRanks(ranks_);
  // The reverse of kRankBases: 0 is choice 1, 1 is choice 2, and any other value is choice 0,
  // found out.
  ranks_->setCurrentIndex(engine.rankBase == 0 ? 1 : engine.rankBase == 1 ? 2 : 0);
  // A depth of 0 means that the engine thinks by time.
  const bool byDepth = engine.depth > 0;
  (byDepth ? byDepth_ : byTime_)->setChecked(true);
  seconds_->setValue(engine.millis / 1000.0);
  depth_->setValue(byDepth ? engine.depth : kFirstDepth);
  // Set by hand, since the blocked toggled signal does not do it here.
  seconds_->setEnabled(!byDepth);
  depth_->setEnabled(byDepth);
}

void EngineDialog::TakeLimit() {
  const int row = Selected();
  if (row < 0) return;
  EngineConfig& engine = edited_[row];
  // 1.5 seconds become 1500; rounding makes up for tenths that have no exact binary form. The time
  // is stored even when a depth is chosen, so switching back finds it again.
  engine.millis = qRound(seconds_->value() * 1000);
  engine.depth = byDepth_->isChecked() ? depth_->value() : 0;
  // The index is -1 when nothing is selected in the box; the clamp turns that into the first
  // choice.
  engine.rankBase = kRankBases[std::clamp(ranks_->currentIndex(), 0, 2)];
}

void EngineDialog::Tell(const QString& text, bool error) {
  message_->setText(text);
  // Starts from the dialog's own palette each time, so the red of an earlier error does not stay
  // on a plain message.
  QPalette palette = this->palette();
  if (error) palette.setColor(QPalette::WindowText, QColor(190, 0, 0));
  message_->setPalette(palette);
}

}  // namespace sorveta
