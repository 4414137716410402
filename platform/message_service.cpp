#include "platform/message_service.h"

#include <QApplication>
#include <QMessageBox>

namespace sorveta {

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
  return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

void QtMessageService::ShowMessage(const QString& text) {
  MessageBox(text, QApplication::applicationDisplayName(), MessageButtons::kOk);
}

}  // namespace sorveta
