#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <array>
#include <string>

#include "rules/game_state.h"
#include "view/cell_image.h"
#include "view/client_area.h"

namespace sorveta {

// Everything the window shows below its menu: the 90 point pictures, the file labels, the
// status line and the ten record rows, all scaled by the state's cellSize.
class BoardView {
 public:
  BoardView(GameState& state, ClientArea& client);

  void CreateCellImage(int file, int rank);
  void LayoutBoard();
  void ShowCell(int file, int rank, int code);
  void ShowSelected(int file, int rank, int code);
  void ShowStatus(const std::string& text);
  void DrawText(int x, int y, const std::string& text);
  // Writes the line of the move made after movesBefore half-moves and shows the record.
  void RecordMove(int movesBefore, int fromFile, int fromRank, int toFile, int toRank);

  const QImage& canvas() const { return canvas_; }
  CellImage* cellImage(int file, int rank) const { return cellImages_[file][rank]; }
  int fontPointSize() const { return font_.pointSize(); }

 private:
  void ShowPicture(int file, int rank, int picture);
  // Draws on the canvas only; the paint path uses it, where asking for a repaint would loop.
  void TextOut(int x, int y, const QString& text);

  GameState& state_;
  ClientArea& client_;
  QImage canvas_;
  QFont font_;
  std::array<std::array<CellImage*, kRanks + 1>, kFiles + 1> cellImages_{};
};

}  // namespace sorveta
