/*
 * Asks the player, in two modal dialogs, which encoding a file is in and which game of a
 * collection to open. AskEncoding decodes the file with each candidate and shows a telling line of
 * the result beside its name. ChooseGame puts a GamesModel behind a sorting and filtering proxy,
 * so the rows on screen are not the collection's indices until chosenRow maps them back.
 * Unreadable games stay listed with their error, but their flags keep them from being chosen. Both
 * return nothing when the player cancels.
 */
#include "app/game_chooser.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

#include "app/texts.h"
#include "session/game_files.h"
#include "session/texts.h"

namespace sorveta {
namespace {

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The first line of a text that holds more than ASCII: where encodings read differently.
QString TellingLine(const std::string& text) {
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    for (std::size_t i = from; i < end; ++i)
      if (static_cast<unsigned char>(text[i]) >= 0x80)
        return Utf8(text.substr(from, end - from)).trimmed().left(60);
    // Skips the newline; for a last line without one this passes the end and stops the loop.
    from = end + 1;
  }
  // A text of plain ASCII gives no sample, as there is nothing in it to tell encodings apart.
  return {};
}

QString ResultText(const std::map<std::string, std::string>& tags) {
  const auto it = tags.find("Result");
  // A missing tag, or a value other than the three results below, leaves the cell empty.
  if (it == tags.end()) return {};
  if (it->second == "1-0") return QString::fromUtf8(texts::kRedWon);
  if (it->second == "0-1") return QString::fromUtf8(texts::kBlackWon);
  if (it->second == "1/2-1/2") return QString::fromUtf8(texts::kDrawn);
  return {};
}

// The games of a collection as rows; a game that cannot be read cannot be chosen.
class GamesModel final : public QAbstractTableModel {
 public:
  explicit GamesModel(const Collection& collection, QObject* parent)
      : QAbstractTableModel(parent), collection_(collection) {}

  int rowCount(const QModelIndex& parent) const override {
    // A table's cells have no rows beneath them, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(collection_.games.size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(std::size(texts::kChooserColumns));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QString::fromUtf8(texts::kChooserColumns[section]);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // The model's row is the game's index in the collection. The selection code below relies on an
    // unreadable game lacking the selectable flag.
    const GameEntry& game = collection_.games[static_cast<std::size_t>(index.row())];
    return game.error ? Qt::ItemNeverHasChildren
                      : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const GameEntry& game = collection_.games[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::TextAlignmentRole && (column == 0 || column == 6))
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Numbers sort as numbers.
    if (role == Qt::UserRole && (column == 0 || column == 6))
      return column == 0 ? game.number : game.halfMoves;
    // The sort role falls through to the text below, so the other columns sort by what they show.
    if (role != Qt::DisplayRole && role != Qt::UserRole) return {};
    auto tag = [&](const char* name) {
      const auto it = game.tags.find(name);
      // PGN writes "?" for an unknown value; it is shown as an empty cell.
      return it == game.tags.end() || it->second == "?" ? QString() : Utf8(it->second);
    };
    switch (column) {
      case 0:
        return game.number;
      case 1:
        return tag("Red");
      case 2:
        return tag("Black");
      case 3:
        return tag("Event");
      case 4:
        return tag("Date");
      case 5:
        return ResultText(game.tags);
      case 6:
        return game.halfMoves;
      case 7:
        return game.error
                   ? QString::fromUtf8(texts::kUnreadable) +
                         QString::fromUtf8(texts::kLabelSeparator) + Utf8(PgnErrorText(*game.error))
                   : QString();
    }
    return {};
  }

 private:
  // Held by reference, so the collection must outlive the model; the model goes with the dialog,
  // before ChooseGame returns.
  const Collection& collection_;
};

}  // namespace

std::optional<TextEncoding> AskEncoding(QWidget* parent, const QString& path,
                                        const std::vector<TextEncoding>& choices) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("encodingChooser"));
  dialog.setWindowTitle(QString::fromUtf8(texts::kEncodingTitle) +
                        QString::fromUtf8(texts::kTitleSeparator) + QFileInfo(path).fileName());
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QString::fromUtf8(texts::kEncodingQuestion), &dialog));
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("encodings"));
  QFile file(path);
  // A file that cannot be opened gives no bytes: the encodings are still offered, but without a
  // sample line.
  const QByteArray bytes =
      file.open(QIODevice::ReadOnly) ? file.read(qint64(kMaxCollectionBytes)) : QByteArray();
  for (TextEncoding encoding : choices) {
    const std::optional<std::string> text =
        DecodeAs(std::string_view(bytes.constData(), std::size_t(bytes.size())), encoding);
    // Given the list as its parent, the item adds itself to it.
    auto* item = new QListWidgetItem(QString::fromUtf8(EncodingName(encoding)) +
                                         QString::fromUtf8(texts::kLabelSeparator) +
                                         (text ? TellingLine(*text) : QString()),
                                     list);
    // The encoding travels with its row, so the answer does not depend on the order of the
    // choices.
    item->setData(Qt::UserRole, static_cast<int>(encoding));
  }
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  // With no choices the list has no current item, and even OK then gives nothing.
  if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return std::nullopt;
  return static_cast<TextEncoding>(list->currentItem()->data(Qt::UserRole).toInt());
}

std::optional<std::size_t> ChooseGame(QWidget* parent, const QString& path,
                                      const Collection& collection) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("gameChooser"));
  dialog.setWindowTitle(QString::fromUtf8(texts::kChooserTitle) +
                        QString::fromUtf8(texts::kTitleSeparator) + QFileInfo(path).fileName());
  auto* layout = new QVBoxLayout(&dialog);
  auto* filter = new QLineEdit(&dialog);
  filter->setObjectName(QStringLiteral("gameFilter"));
  filter->setPlaceholderText(QString::fromUtf8(texts::kChooserFilter));
  filter->setClearButtonEnabled(true);
  layout->addWidget(filter);

  auto* model = new GamesModel(collection, &dialog);
  auto* proxy = new QSortFilterProxyModel(&dialog);
  proxy->setSourceModel(model);
  // -1 makes the filter look in all columns, so a player's name and an event are both found.
  proxy->setFilterKeyColumn(-1);
  proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
  proxy->setSortRole(Qt::UserRole);
  auto* table = new QTableView(&dialog);
  table->setObjectName(QStringLiteral("games"));
  table->setModel(proxy);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSortingEnabled(true);
  // Gives the first order, by game number, which the player can change by clicking a header.
  table->sortByColumn(0, Qt::AscendingOrder);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setWordWrap(false);
  layout->addWidget(table);

  auto* count = new QLabel(&dialog);
  count->setObjectName(QStringLiteral("gameCount"));
  layout->addWidget(count);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);

  auto chosenRow = [&]() -> std::optional<std::size_t> {
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    // The proxy's row changes with filter and sorting. If the filter leaves only the game at index
    // 7, it is row 0 here and maps back to 7.
    return static_cast<std::size_t>(proxy->mapToSource(rows.front()).row());
  };
  auto update = [&] {
    // Shows the size of the whole collection and the number of rows that pass the filter.
    count->setText(QString::fromUtf8(texts::kChooserCount)
                       .arg(collection.games.size())
                       .arg(proxy->rowCount()));
    ok->setEnabled(chosenRow().has_value());
  };
  auto selectFirstReadable = [&] {
    for (int row = 0; row < proxy->rowCount(); ++row) {
      const QModelIndex index = proxy->index(row, 0);
      // Passes over unreadable games; if no row can be chosen, the selection is cleared and OK
      // goes grey.
      if (index.flags() & Qt::ItemIsSelectable) {
        table->setCurrentIndex(index);
        table->selectRow(row);
        return;
      }
    }
    table->clearSelection();
  };
  QObject::connect(filter, &QLineEdit::textChanged, &dialog, [&](const QString& text) {
    proxy->setFilterFixedString(text);
    // A selected game that still passes the filter stays selected; only when it has been filtered
    // out is another one picked.
    if (!chosenRow()) selectFirstReadable();
    // Needed even when the selection stays the same, since the count changes and no selection
    // signal comes.
    update();
  });
  // Connected after setModel, because the view gets a new selection model with each model it is
  // given.
  QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, &dialog,
                   [&] { update(); });
  QObject::connect(table, &QTableView::activated, &dialog, [&](const QModelIndex& index) {
    // Double-clicking or pressing Return on a row is the same as OK, but only for a readable game.
    if (index.flags() & Qt::ItemIsSelectable) dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Return in the filter opens the game selected, as in a search box.
  QObject::connect(filter, &QLineEdit::returnPressed, &dialog, [&] {
    if (chosenRow()) dialog.accept();
  });

  // Comes after the connections and before the dialog opens, so OK is already right for the first
  // selection.
  selectFirstReadable();
  update();
  table->resizeColumnsToContents();
  dialog.resize(760, 480);
  filter->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The table is a child of the dialog, which lives until this function returns, so its selection
  // can still be read after exec.
  return chosenRow();
}

}  // namespace sorveta
