// Positions in the window: the set-up beside the board, starting from the position shown, and
// the position as FEN text on the clipboard.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "app/setup_panel.h"
#include "app/texts.h"
#include "app/tform1.h"
#include "record/fen.h"

namespace sorveta {
namespace {

// Clipboard text beyond this is not a position another program copied.
constexpr qsizetype kMaxFenText = 64 * 1024;

}  // namespace

void TForm1::UpdatePositionCommands() {
  if (!hensyu) return;
  const bool open = session_.SetupOpen();
  hensyu->setEnabled(open);
  kokokara->setEnabled(open);
  kyokumenPaste->setEnabled(open || session_.InSetup());
  if (!setupPanel_) return;
  const bool shown = setupPanel_->isVisible();
  setupPanel_->Show();
  if (!shown && setupPanel_->isVisible()) setupPanel_->Place(view_.cellSize());
}

void TForm1::hensyuClick() {
  session_.BeginSetup();
}

void TForm1::kokokaraClick() { session_.StartFromHere(); }

void TForm1::kyokumenCopyClick() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(session_.PositionFen()));
}

void TForm1::kyokumenPasteClick() {
  if (!session_.SetupOpen() && !session_.InSetup()) return;
  const QString text = QGuiApplication::clipboard()->text().left(kMaxFenText);
  const std::optional<FenPosition> position = FindFen(text.toStdString());
  if (!position) {
    MessageBox(texts::kNoFenOnClipboard);
    return;
  }
  session_.BeginSetup(position->board, position->blackToMove);
}

}  // namespace sorveta
