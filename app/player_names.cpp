#include "app/player_names.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/texts.h"
#include "session/texts.h"

namespace sorveta {
namespace {

// A name is one line of a PGN tag: long enough for any name, short enough for the list.
constexpr int kLongestName = 40;

QLineEdit* NameField(QWidget* owner, const char* name, const char* hint) {
  auto* field = new QLineEdit(owner);
  field->setObjectName(QString::fromLatin1(name));
  field->setPlaceholderText(QString::fromUtf8(hint));
  field->setMaxLength(kLongestName);
  field->setClearButtonEnabled(true);
  return field;
}

}  // namespace

PlayerNamesDialog::PlayerNamesDialog(QWidget* owner)
    : QDialog(owner),
      red_(NameField(this, "redName", texts::kRedPlayerName)),
      black_(NameField(this, "blackName", texts::kBlackPlayerName)) {
  setObjectName(QStringLiteral("playerNames"));
  setWindowTitle(QString::fromUtf8(texts::kPlayerNamesTitle));
  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8(texts::kRedPlayerLabel), red_);
  form->addRow(QString::fromUtf8(texts::kBlackPlayerLabel), black_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (onChosen) onChosen(red_->text().simplified(), black_->text().simplified());
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PlayerNamesDialog::Open(const QString& red, const QString& black) {
  red_->setText(red);
  black_->setText(black);
  red_->setFocus();
  show();
  raise();
  activateWindow();
}

}  // namespace sorveta
