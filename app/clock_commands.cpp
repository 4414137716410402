// The players' clocks: 持ち時間, the clocks under the board and 一時停止.
#include <QAction>
#include <QEvent>
#include <QToolBar>

#include "app/clock_panel.h"
#include "app/tform1.h"
#include "app/time_control_dialog.h"

namespace sorveta {

void TForm1::SetUpClocks() {
  // A row of its own between the board and the status row: the client area stays the board's.
  clockRow_ = new QToolBar(this);
  clockRow_->setObjectName(QStringLiteral("clockRow"));
  clockRow_->setMovable(false);
  clockRow_->setFloatable(false);
  clockRow_->setContextMenuPolicy(Qt::PreventContextMenu);
  clockRow_->toggleViewAction()->setVisible(false);
  clocks_ = new ClockPanel(clockRow_);
  clockRow_->addWidget(clocks_);
  addToolBar(Qt::BottomToolBarArea, clockRow_);
  clockRow_->hide();
}

// The window's height changes by exactly what the row takes or gives back, so the board keeps its
// size: a row 30 high turns a 600 window into 630, and hiding it makes it 600 again.
void TForm1::ShowClocks(const std::optional<ClockView>& clocks) {
  if (clocks) clocks_->Show(*clocks);
  const bool shown = clocks.has_value();
  if (shown == !clockRow_->isHidden()) {
    ShowPauseItem();
    return;
  }
  // Measured before the visibility changes. A window not yet on screen may not have laid the row
  // out, so the size hint stands in for its height.
  const int before = clockRow_->isHidden() ? 0
                     : isVisible()         ? clockRow_->height()
                                           : clockRow_->sizeHint().height();
  clockRow_->setVisible(shown);
  // The style has to be applied before the size hint is read, or the hint could miss its fonts and
  // margins.
  clockRow_->ensurePolished();
  const int after = shown ? clockRow_->sizeHint().height() : 0;
  if (after != before) resize(width(), height() + after - before);
  ShowPauseItem();
}

void TForm1::ShowPauseItem() {
  if (!itiziteisi) return;
  itiziteisi->setEnabled(session_.PauseOpen());
  itiziteisi->setChecked(session_.Paused());
}

void TForm1::itiziteisiClick() {
  if (!session_.PauseOpen()) return;
  // A pause chosen by hand is the player's: restoring the window does not undo it.
  pausedByMinimising_ = false;
  session_.SetPaused(!session_.Paused());
}

void TForm1::motizikanClick() {
  // Built at the first click and kept; the window owns it as its parent.
  if (!timeDialog_) {
    timeDialog_ = new TimeControlDialog(this);
    timeDialog_->onChosen = [this](const ClockChoice& choice) {
      preferences_.SetTimeControl(choice.control);
      preferences_.SetMoveOverhead(choice.overhead);
      preferences_.SetPauseWhenMinimised(choice.pauseWhenMinimised);
      session_.SetMoveOverhead(choice.overhead);
      session_.ChooseTimeControl(choice.control);
      ShowMarks();
    };
  }
  timeDialog_->Open({session_.conditions().timeControl, session_.moveOverhead(),
                     preferences_.pauseWhenMinimised()});
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  if (isMinimized()) {
    // The flag marks only a pause made here, so a game the player had already paused stays paused
    // when the window comes back.
    if (preferences_.pauseWhenMinimised() && session_.PauseOpen() && !session_.Paused()) {
      session_.SetPaused(true);
      pausedByMinimising_ = true;
    }
  } else if (pausedByMinimising_) {
    pausedByMinimising_ = false;
    if (session_.Paused()) session_.SetPaused(false);
  }
  // Runs on both paths, so the menu item follows a pause set or lifted above.
  ShowPauseItem();
}

}  // namespace sorveta
