#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "assets/drawing_cache.h"
#include "rules/game_state.h"
#include "view/cell_image.h"
#include "view/client_area.h"
#include "view/focus_mark.h"

class QPainter;

namespace sorveta {

// Everything the window shows below its menu: the 90 point pictures, the file labels, the
// status line and the ten record rows, all scaled by the cell size, a twelfth of the client
// area's height.
class BoardView {
 public:
  // The board shown (the game's, or a position being set up) is read for the points'
  // emptiness, which the palace diagonals depend on.
  using ShownBoard = std::function<const Grid&()>;
  BoardView(ShownBoard board, ClientArea& client);

  void CreateCellImage(int file, int rank);
  void LayoutBoard();
  void ShowCell(int file, int rank, int code);
  void ShowSelected(int file, int rank, int code);
  void ShowStatus(const std::string& text);
  void DrawText(int x, int y, const std::string& text);
  // Row 1..10 of the record; kept, so that a new layout draws it again.
  void ShowRecordRow(int row, const std::string& text);

  // The keyboard's mark over a point; hidden until the first use of the keyboard.
  void ShowFocusMark(int file, int rank);
  // Hidden again; the next arrow key shows it where it stood.
  void HideFocusMark();
  bool focusMarkShown() const { return focusMark_->isVisible(); }
  int focusFile() const { return focusFile_; }
  int focusRank() const { return focusRank_; }

  // The board drawn turned half a turn, black at the bottom: the points, their lines, the labels
  // and the marks move, and the clipboard sees what it sees upright. Each piece faces its own
  // side's player as on the upright board, where red's read upright from the bottom and
  // black's from the top: turned, black sits at the bottom, so every piece is drawn half a turn
  // round, black's reading upright and red's facing the top. A change redraws the board at once.
  void SetFlipped(bool flipped);
  bool flipped() const { return flipped_; }
  // Where board point (file, rank) stands in the client area.
  QRect PointRect(int file, int rank) const;
  // The board point under pixel (x, y): upright, x / c and y / c. A pixel off the board gives a
  // point off the board, which a press ignores.
  void PointAt(int x, int y, int* file, int* rank) const;

  // The labels, the status and the rows drawn at a size that follows the points: 12 pt at the
  // start-up cell size of 27 pixels, in proportion otherwise. Off, they keep 12 pt (16 pt
  // maximized). A change redraws the text at once.
  void SetTextScaled(bool scaled);
  bool textScaled() const { return textScaled_; }

  // Red's file labels as books count them, 九 at red's left to 一 at its right, instead of 一 to
  // 九 from the left; black's already count from black's right. A change redraws at once.
  void SetBookFiles(bool book);
  bool bookFiles() const { return bookFiles_; }
  // The label over or under a file: black's full-width digit or red's kanji.
  const char* FileLabel(int file, bool red) const;

  const QImage& canvas() const { return canvas_; }
  CellImage* cellImage(int file, int rank) const { return cellImages_[file][rank]; }
  int fontPointSize() const { return font_.pointSize(); }
  // The font of the labels, the status and the record.
  const QFont& textFont() const { return font_; }
  int cellSize() const { return cellSize_; }
  const std::string& statusText() const { return statusText_; }
  const std::string& recordRow(int row) const { return recordRows_[row]; }

 private:
  void ShowPicture(int file, int rank, int picture);
  // The screen column and row of a board point; the turn is its own inverse, so this also gives
  // the board point at a screen position.
  QPoint Turned(int file, int rank) const;
  // The template a point shows for the one that went through the clipboard: its empty-point
  // tile is the one of the place it stands on screen.
  int ShownTemplate(int file, int rank, int picture) const;
  // The part of the canvas that the text row drawn at (x, y) owns.
  QRect RowBand(int x, int y) const;
  // Draw on the canvas only; the paint path uses them, where asking for a repaint would loop.
  void RowOut(int x, int y, const QString& text);
  void TextOut(int x, int y, const QString& text);
  void TextOut(QPainter& painter, int x, int y, const QString& text) const;

  ShownBoard board_;
  ClientArea& client_;
  int cellSize_ = 0;
  std::string statusText_;
  std::array<std::string, 11> recordRows_;  // [1..10]
  QImage canvas_;
  QFont font_;
  std::array<std::array<CellImage*, kRanks + 1>, kFiles + 1> cellImages_{};
  // The template each point last took from the clipboard, 0 for another program's picture.
  std::array<std::array<int, kRanks + 1>, kFiles + 1> templates_{};
  bool flipped_ = false;
  bool textScaled_ = false;
  bool bookFiles_ = false;
  BoardDrawingCache drawings_;
  FocusMark* focusMark_;
  int focusFile_ = 5;
  int focusRank_ = 7;
};

}  // namespace sorveta
