#pragma once

#include <QWidget>
#include <functional>

#include "assets/drawing_cache.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace sorveta {

class GameSession;

// The set-up of a position beside the board: the fourteen pieces and the eraser to choose what a
// press on the board puts down, the commands that clear the board or place the start position,
// the side to move and the mode, and the two ways out. Every act goes to the session; Show reads
// back what it holds.
class SetupPanel final : public QWidget {
 public:
  SetupPanel(GameSession& session, QWidget* clientArea);

  // Stands over the text column of a board whose points are cellSize pixels square, with the
  // pieces drawn at that size.
  void Place(int cellSize);
  // The session's set-up as it is now.
  void Show();

  QPushButton* playButton() const { return play_; }
  // The button of a piece code or kSetupEraser.
  QAbstractButton* toolButton(int tool) const;

 private:
  void DrawTools(int cellSize);

  GameSession& session_;
  BoardDrawingCache drawings_;
  QButtonGroup* tools_;
  QRadioButton* red_;
  QRadioButton* black_;
  QComboBox* mode_;
  QPushButton* play_;
  QPushButton* cancel_;
  int drawnSize_ = 0;
};

}  // namespace sorveta
