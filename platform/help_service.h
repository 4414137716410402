#pragma once

#include <QPointer>
#include <QString>
#include <QTextBrowser>


class QWidget;

namespace sorveta {

// Shows the help document at its contents.
class HelpService {
 public:
  virtual ~HelpService() = default;
  virtual void ShowContents() = 0;
};

// A help window of the program's own over the HTML document beside the program.
class HelpWindow final : public HelpService {
 public:
  HelpWindow(QString fileName, QString title);
  ~HelpWindow() override;
  // The help window belongs to the main window: it closes with it and does not keep the
  // program running on its own.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  void ShowContents() override;
  QTextBrowser* browser() const { return browser_; }

 private:
  QString fileName_;
  QString title_;
  QWidget* owner_ = nullptr;
  QPointer<QTextBrowser> browser_;  // owned by owner_ when there is one
};

}  // namespace sorveta
