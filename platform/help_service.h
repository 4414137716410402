#pragma once

#include <QString>
#include <memory>

class QTextBrowser;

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
  void ShowContents() override;
  QTextBrowser* browser() const { return browser_.get(); }

 private:
  QString fileName_;
  QString title_;
  std::unique_ptr<QTextBrowser> browser_;
};

}  // namespace sorveta
