/*
 * Two dialogs, modal to the application, that edit a copy of the record's texts and leave storing
 * them to whoever sets onChosen. Open fills the widgets afresh, so one dialog can serve many
 * times, and returns at once; the answer comes later through onChosen when OK is pressed, while
 * Cancel drops the edits. The tag table may hold unfinished rows as the user types, and Tags
 * tidies them only when they are read.
 */
#include "app/record_dialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/texts.h"

namespace sorveta {
namespace {

// Connects Cancel alone: each dialog must connect accepted itself, as what it hands on differs,
// and without that OK would do nothing.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// PGN writes a tag's name bare, so it may hold only letters, digits and a few marks.
QString TagName(const QString& typed) {
  // Other characters are dropped, not replaced: "White Elo!" becomes "WhiteElo". The 0x80 limit is
  // needed because isLetterOrNumber also accepts kanji, so a name written wholly in kanji comes
  // out empty.
  QString name;
  for (const QChar c : typed.trimmed())
    if ((c.isLetterOrNumber() && c.unicode() < 0x80) || QStringLiteral("_+#=:-").contains(c))
      name += c;
  return name;
}

}  // namespace

CommentDialog::CommentDialog(QWidget* owner)
    : QDialog(owner), about_(new QLabel(this)), text_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("commentDialog"));
  setWindowTitle(QString::fromUtf8(texts::kCommentTitle));
  setWindowModality(Qt::ApplicationModal);
  text_->setObjectName(QStringLiteral("commentText"));
  about_->setBuddy(text_);
  auto* buttons = OkCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(about_);
  layout->addWidget(text_, 1);
  layout->addWidget(buttons);
  // The handler runs before accept, while the dialog is still open; with no handler set, OK merely
  // closes it.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (onChosen) onChosen(node_, text_->toPlainText());
    accept();
  });
  resize(360, 220);
}

void CommentDialog::Open(int node, const QString& about, const QString& comment) {
  // Kept so that OK can say which move the text belongs to.
  node_ = node;
  about_->setText(about);
  text_->setPlainText(comment);
  // setPlainText leaves the cursor at the start, where typing would go in front of the old
  // comment.
  text_->moveCursor(QTextCursor::End);
  text_->setFocus();
  open();
  raise();
  activateWindow();
}

GameInfoDialog::GameInfoDialog(QWidget* owner)
    : QDialog(owner), table_(new QTableWidget(0, 2, this)) {
  setObjectName(QStringLiteral("gameInfoDialog"));
  setWindowTitle(QString::fromUtf8(texts::kGameInfoTitle));
  setWindowModality(Qt::ApplicationModal);
  table_->setObjectName(QStringLiteral("gameTags"));
  table_->setHorizontalHeaderLabels({QString::fromUtf8(texts::kGameInfoColumns[0]),
                                     QString::fromUtf8(texts::kGameInfoColumns[1])});
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* add = new QPushButton(QString::fromUtf8(texts::kAddTagButton), this);
  add->setObjectName(QStringLiteral("addTag"));
  auto* remove = new QPushButton(QString::fromUtf8(texts::kRemoveTagButton), this);
  remove->setObjectName(QStringLiteral("removeTag"));
  connect(add, &QPushButton::clicked, this, &GameInfoDialog::AddRow);
  connect(remove, &QPushButton::clicked, this, &GameInfoDialog::RemoveRow);
  auto* rowButtons = new QHBoxLayout;
  rowButtons->addWidget(add);
  rowButtons->addWidget(remove);
  rowButtons->addStretch(1);
  auto* buttons = OkCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(rowButtons);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (onChosen) onChosen(Tags());
    accept();
  });
  resize(420, 320);
}

void GameInfoDialog::Open(const GameTags& tags) {
  // Clears the rows of the last use but keeps the two columns and their titles.
  table_->setRowCount(0);
  for (const auto& [name, value] : tags) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(name)));
    table_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(value)));
  }
  open();
  raise();
  activateWindow();
}

// Reads the rows from top to bottom, so their order is kept and a name entered twice gives two
// tags. Line breaks and runs of blanks in a value shrink to single blanks.
GameTags GameInfoDialog::Tags() const {
  GameTags tags;
  for (int row = 0; row < table_->rowCount(); ++row) {
    // A cell that was never given an item yields null and counts as empty.
    const QTableWidgetItem* name = table_->item(row, 0);
    const QTableWidgetItem* value = table_->item(row, 1);
    const QString tag = TagName(name ? name->text() : QString());
    if (tag.isEmpty()) continue;
    // A value is one line of the file.
    tags.emplace_back(tag.toStdString(),
                      value ? value->text().simplified().toStdString() : std::string());
  }
  return tags;
}

// With three rows and the first one current, the new row gets index 1; with none current,
// currentRow is -1 and the row goes in at 3, the end.
void GameInfoDialog::AddRow() {
  // Below the row chosen, else last; its name is typed first.
  const int row = table_->currentRow() >= 0 ? table_->currentRow() + 1 : table_->rowCount();
  table_->insertRow(row);
  // insertRow makes no items, and editItem below needs one to open the editor on.
  table_->setItem(row, 0, new QTableWidgetItem);
  table_->setItem(row, 1, new QTableWidgetItem);
  table_->setCurrentCell(row, 0);
  table_->editItem(table_->item(row, 0));
}

void GameInfoDialog::RemoveRow() {
  const int row = table_->currentRow();
  if (row >= 0) table_->removeRow(row);
}

}  // namespace sorveta
