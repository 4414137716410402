#include "platform/message_service.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace sorveta {
namespace {

// Room for a title bar's icon and its buttons, beyond the caption itself.
constexpr int kTitleBarButtons = 160;

}  // namespace

int QtMessageService::MessageBox(const QString& text, const QString& caption,
                                 MessageButtons buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(caption);
  box.setText(text);
  if (buttons == MessageButtons::kOkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  // A box is as wide as its text, which for 「黒方勝ちです」 leaves too little of the title bar
  // for the caption beside its buttons: a blank row keeps the box wide enough for both.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int width = QFontMetrics(box.font()).horizontalAdvance(caption) + kTitleBarButtons;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

void QtMessageService::ShowMessage(const QString& text) {
  MessageBox(text, QApplication::applicationDisplayName(), MessageButtons::kOk);
}

}  // namespace sorveta
