#include "view/board_view.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QtMath>
#include <algorithm>

#include "assets/pictures.h"
#include "rules/notation.h"
#include "view/board_accessible.h"
#include "view/templates.h"

namespace sorveta {
namespace {

// Label and text positions are products formed with a 64-bit mantissa and then truncated, so
// that 45 × (1 + 0.4) is 63 and not 62.
int Scaled(int cellSize, long double factor) {
  return static_cast<int>(static_cast<long double>(cellSize) * factor);
}

constexpr long double kLabelX = 0.4;  // added to the file number first
constexpr long double kTopLabelY = 0.1;
constexpr long double kBottomLabelY = 11.51;
constexpr long double kRowOffset = 0.5;

// The text's size at the start-up cell size; scaled text keeps this proportion to the points.
constexpr int kPointSize = 12;
constexpr int kStartCellSize = 27;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

BoardView::BoardView(ShownBoard board, ClientArea& client)
    : board_(std::move(board)),
      client_(client),
      font_(QStringLiteral("IPAPGothic")),
      focusMark_(new FocusMark(&client)) {
  font_.setPointSize(12);
  font_.setStyleHint(QFont::SansSerif);
}

void BoardView::CreateCellImage(int file, int rank) {
  auto* cell = new CellImage(&client_);
  // The diagonals are drawn for the place the point stands on screen, between the points that
  // stand beside it there.
  cell->SetDrawing(&drawings_, [this, file, rank] {
    const QPoint at = Turned(file, rank);
    return PalaceDiagonalCorners(at.x(), at.y(), [this](int f, int r) {
      const QPoint point = Turned(f, r);
      return board_()[point.x()][point.y()] == kEmpty;
    });
  });
  cell->SetPieceTurned(flipped_);
  cellImages_[file][rank] = cell;
}

void BoardView::LayoutBoard() {
  const int h = client_.height();
  const int w = client_.width();
  // The canvas has the screen's density, so its text is as sharp as the pictures; everything
  // draws on it in the client area's own coordinates.
  const qreal ratio = client_.devicePixelRatioF();
  const QSize pixels = (QSizeF(w, h) * ratio).toSize();
  if (canvas_.size() != pixels || canvas_.devicePixelRatio() != ratio) {
    canvas_ = QImage(pixels, QImage::Format_RGB32);
    canvas_.setDevicePixelRatio(ratio);
  }
  canvas_.fill(Qt::white);

  const int c = h / 12;
  cellSize_ = c;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) cellImages_[f][r]->setGeometry(PointRect(f, r));
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) cellImages_[f][r]->setVisible(true);
  const QPoint focus = Turned(focusFile_, focusRank_);
  focusMark_->Frame(focus.x(), focus.y(), c);

  if (textScaled_)
    font_.setPointSize(std::max(1, (kPointSize * c + kStartCellSize / 2) / kStartCellSize));
  else
    font_.setPointSize(client_.window()->isMaximized() ? 16 : kPointSize);

  // Each side's numbers stay with its own side of the board, over or under their files.
  for (int column = 1; column <= kFiles; ++column) {
    const int x = Scaled(c, column + kLabelX);
    const int file = Turned(column, 1).x();
    const char* black = FileLabel(file, false);
    const char* red = FileLabel(file, true);
    TextOut(x, Scaled(c, kTopLabelY), QString::fromUtf8(flipped_ ? red : black));
    TextOut(x, Scaled(c, kBottomLabelY), QString::fromUtf8(flipped_ ? black : red));
  }
  RowOut(11 * c, Scaled(c, kRowOffset), Text(statusText_));
  for (int i = 1; i <= 10; ++i) RowOut(11 * c, Scaled(c, i + kRowOffset), Text(recordRows_[i]));
}

void BoardView::ShowCell(int file, int rank, int code) {
  ShowPicture(file, rank, code == kEmpty ? TileOfPoint(file, rank) : PictureOfCode(code));
}

void BoardView::ShowSelected(int file, int rank, int code) {
  ShowPicture(file, rank, HighlightOfCode(code));
}

void BoardView::ShowPicture(int file, int rank, int picture) {
  if (picture == 0) return;
  const QImage& source = TemplatePicture(picture);
  // Every picture change passes through the system clipboard. Another program may own the
  // clipboard at any moment, so what comes back is used only if it is the picture just put
  // there; otherwise the template itself is shown.
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setImage(source);
  QImage shown = clipboard->image();
  if (shown.size() != source.size()) shown = source;
  const bool isTemplate =
      shown.convertToFormat(QImage::Format_ARGB32) == source.convertToFormat(QImage::Format_ARGB32);
  templates_[file][rank] = isTemplate ? picture : 0;
  const int onScreen = ShownTemplate(file, rank, picture);
  if (isTemplate && onScreen != picture)
    cellImages_[file][rank]->SetPicture(TemplatePicture(onScreen), onScreen);
  else
    cellImages_[file][rank]->SetPicture(shown, isTemplate ? picture : 0);
  // A palace diagonal continues into the corners of the points beside it while both of its
  // ends are empty, so a change in a palace may change what its neighbours draw.
  if (file >= 3 && file <= 7 && (rank <= 4 || rank >= 7)) {
    for (int f = 3; f <= 7; ++f)
      for (int r : {1, 2, 3, 4, 7, 8, 9, 10}) cellImages_[f][r]->update();
  }
}

QPoint BoardView::Turned(int file, int rank) const {
  return flipped_ ? QPoint(kFiles + 1 - file, kRanks + 1 - rank) : QPoint(file, rank);
}

int BoardView::ShownTemplate(int file, int rank, int picture) const {
  if (!flipped_ || picture != TileOfPoint(file, rank)) return picture;
  const QPoint at = Turned(file, rank);
  return TileOfPoint(at.x(), at.y());
}

QRect BoardView::PointRect(int file, int rank) const {
  const int c = cellSize_;
  const QPoint at = Turned(file, rank);
  return QRect(at.x() * c, at.y() * c, c, c);
}

void BoardView::PointAt(int x, int y, int* file, int* rank) const {
  const int c = cellSize_;
  *file = c > 0 ? x / c : 0;
  *rank = c > 0 ? y / c : 0;
  // Off the board the pixel's point stays as it is, off the board too.
  if (OnBoard(*file, *rank)) {
    const QPoint point = Turned(*file, *rank);
    *file = point.x();
    *rank = point.y();
  }
}

void BoardView::SetFlipped(bool flipped) {
  if (flipped == flipped_) return;
  flipped_ = flipped;
  if (!cellImages_[1][1]) return;  // nothing drawn yet
  // Only what is displayed changes: nothing passes through the clipboard.
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      cellImages_[f][r]->SetPieceTurned(flipped);
      const int picture = templates_[f][r];
      if (picture == 0 || picture != TileOfPoint(f, r)) continue;
      const int onScreen = ShownTemplate(f, r, picture);
      cellImages_[f][r]->SetPicture(TemplatePicture(onScreen), onScreen);
    }
  LayoutBoard();
  client_.ShowCanvasChange();
}

void BoardView::SetTextScaled(bool scaled) {
  if (scaled == textScaled_) return;
  textScaled_ = scaled;
  if (!cellImages_[1][1]) return;  // nothing drawn yet
  LayoutBoard();
  client_.ShowCanvasChange();
}

void BoardView::SetBookFiles(bool book) {
  if (book == bookFiles_) return;
  bookFiles_ = book;
  if (!cellImages_[1][1]) return;  // nothing drawn yet
  LayoutBoard();
  client_.ShowCanvasChange();
}

const char* BoardView::FileLabel(int file, bool red) const {
  if (!red) return kNumerals[file];
  return kNumerals[10 + (bookFiles_ ? kFiles + 1 - file : file)];
}

void BoardView::ShowStatus(const std::string& text) {
  statusText_ = text;
  DrawText(11 * cellSize_, cellSize_ / 2, text);
  AnnounceStatusChange(&client_);
}

void BoardView::ShowFocusMark(int file, int rank) {
  focusFile_ = file;
  focusRank_ = rank;
  const QPoint at = Turned(file, rank);
  focusMark_->Frame(at.x(), at.y(), cellSize_);
  focusMark_->setVisible(true);
  AnnounceFocusedPoint(&client_);
}

void BoardView::HideFocusMark() {
  if (!focusMark_->isVisible()) return;
  focusMark_->setVisible(false);
  AnnounceFocusedPoint(&client_);
}

void BoardView::DrawText(int x, int y, const std::string& text) {
  // Every text drawn here is a whole row of the text column. The blanks that pad a text out are
  // narrower in a proportional font than the glyphs they are meant to cover, and some glyphs
  // reach above the font's line, so the row's whole band is cleared first: it shows this text
  // and nothing of an earlier one.
  if (!canvas_.isNull()) {
    QPainter painter(&canvas_);
    painter.fillRect(RowBand(x, y), Qt::white);
  }
  RowOut(x, y, Text(text));
  client_.ShowCanvasChange();
}

QRect BoardView::RowBand(int x, int y) const {
  // The rows stand a cell apart, so a cell-high band centred on the text's line is the row's
  // own: clearing it never touches a neighbour, and drawing within it never reaches one.
  const int c = cellSize_;
  const int above = std::max(0, (c - QFontMetrics(font_).height()) / 2);
  const int right = qCeil(canvas_.deviceIndependentSize().width());
  return QRect(x, y - above, right - x, c);
}

void BoardView::RowOut(int x, int y, const QString& text) {
  if (canvas_.isNull() || text.isEmpty()) return;
  QPainter painter(&canvas_);
  painter.setClipRect(RowBand(x, y));
  TextOut(painter, x, y, text);
}

void BoardView::TextOut(int x, int y, const QString& text) {
  if (canvas_.isNull() || text.isEmpty()) return;
  QPainter painter(&canvas_);
  TextOut(painter, x, y, text);
}

void BoardView::TextOut(QPainter& painter, int x, int y, const QString& text) const {
  painter.setFont(font_);
  painter.setPen(Qt::black);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(Qt::white);
  painter.drawText(QPoint(x, y + QFontMetrics(font_).ascent()), text);
}

void BoardView::ShowRecordRow(int row, const std::string& text) {
  recordRows_[row] = text;
  DrawText(11 * cellSize_, row * cellSize_ + cellSize_ / 2, text);
}

}  // namespace sorveta
