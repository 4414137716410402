#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

namespace sorveta {

// The names two players give themselves, for the games they save. Not modal: the board stays
// usable while it is open, and OK hands the names on.
class PlayerNamesDialog final : public QDialog {
 public:
  explicit PlayerNamesDialog(QWidget* owner);

  // Opens with the names as they are now; empty shows the default as a hint.
  void Open(const QString& red, const QString& black);
  QLineEdit* redName() const { return red_; }
  QLineEdit* blackName() const { return black_; }

  std::function<void(const QString& red, const QString& black)> onChosen;

 private:
  QLineEdit* red_;
  QLineEdit* black_;
};

}  // namespace sorveta
