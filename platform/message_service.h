#pragma once

#include <QString>

class QWidget;

namespace sorveta {

enum class MessageButtons { kOk, kOkCancel };
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Modal message boxes. The window reaches them only through this interface, so that tests
// can answer them.
class MessageService {
 public:
  virtual ~MessageService() = default;
  // Returns IDOK or IDCANCEL.
  virtual int MessageBox(const QString& text, const QString& caption, MessageButtons buttons) = 0;
  // A plain message with an OK button, captioned with the application's name.
  virtual void ShowMessage(const QString& text) = 0;
};

class QtMessageService final : public MessageService {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }
  int MessageBox(const QString& text, const QString& caption, MessageButtons buttons) override;
  void ShowMessage(const QString& text) override;

 private:
  QWidget* parent_ = nullptr;
};

}  // namespace sorveta
