#include "platform/help_service.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>

#include "platform/data_files.h"
#include "platform/texts.h"

namespace sorveta {
namespace {

// Closes with Escape and Ctrl+W, as help viewers do.
class HelpBrowser final : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close)) {
      close();
      return;
    }
    QTextBrowser::keyPressEvent(event);
  }
};

}  // namespace

HelpWindow::HelpWindow(QString fileName, QString title)
    : fileName_(std::move(fileName)), title_(std::move(title)) {}

HelpWindow::~HelpWindow() { delete browser_; }

void HelpWindow::ShowContents() {
  if (!browser_) {
    browser_ = new HelpBrowser(owner_);
    browser_->setWindowFlag(Qt::Window);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);
    browser_->resize(640, 560);
  }
  // Read the file afresh each time, so a document put in place later is found.
  const QString path = DataFilePath(fileName_);
  if (path.isEmpty()) {
    browser_->setHtml(QString::fromUtf8(texts::kHelpMissing).arg(fileName_.toHtmlEscaped()));
  } else {
    browser_->setSource(QUrl::fromLocalFile(path));
    browser_->home();
  }
  // The document's own title, or the given one when there is none. The desktop shows the
  // program's name after every window's title, so a title that begins with it drops it.
  QString shown = path.isEmpty() ? QString() : browser_->documentTitle();
  const QString program = QGuiApplication::applicationDisplayName();
  if (!program.isEmpty() && shown.startsWith(program)) shown = shown.mid(program.size()).trimmed();
  browser_->setWindowTitle(shown.isEmpty() ? title_ : shown);
  browser_->show();
  browser_->raise();
  browser_->activateWindow();
}

}  // namespace sorveta
