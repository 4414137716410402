#include "assets/board_drawing.h"

#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace sorveta {
namespace {

// Every length below is given for a 64-pixel picture and scaled to the size drawn.
constexpr double kDesign = 64.0;
constexpr double kGlyphPixels = 46.0;  // pixel size of the characters
constexpr double kOutline = 2.5;       // width of the disc's black outline
constexpr double kDiagonal = 4.0;      // width of a palace diagonal
constexpr double kThin = 4.0;          // width of an inner line and of a mark's strokes
constexpr double kThick = 8.0;         // width of the border
constexpr double kMarkGap = 4.0;       // from a mark to the lines it stands beside
constexpr double kMarkLength = 12.0;

// The standard 16-colour palette; the pictures use six of its entries.
const QList<QRgb> kPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
enum Colour : uint { kBlack = 0, kNavy = 4, kRed = 9, kLime = 10, kYellow = 11, kWhite = 15 };

// The icon's own palette: its corners are transparent.
const QList<QRgb> kIconPalette = {qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 0, 0),
                                  qRgb(255, 255, 0)};
enum IconColour : uint { kIconClear = 0, kIconBlack = 1, kIconRed = 2, kIconYellow = 3 };

enum Side : int { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

struct TileLook {
  int picture;
  int thin;       // sides reached by a thin line from the centre
  int thick;      // sides reached by a thick line
  int diagonals;  // corners reached by a diagonal
  int marks;      // quadrants holding an L mark
};

constexpr int kAllSides = kUp | kDown | kLeft | kRight;
constexpr int kAllCorners = 15;

constexpr std::array<TileLook, 23> kTiles = {{
    {15, kAllSides, 0, 0, 0},
    {16, 0, kRight | kDown, 0, 0},
    {17, 0, kLeft | kDown, 0, 0},
    {18, 0, kUp | kRight, 0, 0},
    {19, 0, kUp | kLeft, 0, 0},
    {20, kDown, kLeft | kRight, 0, 0},
    {21, kUp, kLeft | kRight, 0, 0},
    {22, kRight, kUp | kDown, 0, 0},
    {23, kLeft, kUp | kDown, 0, 0},
    {24, kLeft | kRight | kUp, 0, 0, 0},
    {25, kLeft | kRight | kDown, 0, 0, 0},
    {26, kAllSides, 0, kAllCorners, 0},
    {27, kAllSides, 0, 0, kAllCorners},
    {28, kRight, kUp | kDown, 0, kUpperRightCorner | kLowerRightCorner},
    {29, kLeft, kUp | kDown, 0, kUpperLeftCorner | kLowerLeftCorner},
    {30, kDown, kLeft | kRight, kLowerRightCorner, 0},
    {31, kDown, kLeft | kRight, kLowerLeftCorner, 0},
    {32, kAllSides, 0, kUpperRightCorner, 0},
    {33, kAllSides, 0, kUpperLeftCorner, 0},
    {34, kAllSides, 0, kLowerRightCorner, 0},
    {35, kAllSides, 0, kLowerLeftCorner, 0},
    {36, kUp, kLeft | kRight, kUpperRightCorner, 0},
    {37, kUp, kLeft | kRight, kUpperLeftCorner, 0},
}};

// Pictures 1..14: the red pieces, then the black ones.
constexpr std::array<const char*, 14> kCharacters = {"帥", "士", "相", "馬", "車", "炮", "兵",
                                                     "将", "士", "象", "馬", "車", "炮", "卒"};

bool IsRight(int corner) { return corner & (kUpperRightCorner | kLowerRightCorner); }
bool IsLower(int corner) { return corner & (kLowerLeftCorner | kLowerRightCorner); }

// A tile's shapes at one size: whole-pixel rectangles, so that lines stay crisp and neighbouring
// tiles meet on the same pixel rows, and diagonal strokes with round ends.
struct TileShapes {
  std::vector<QRect> rects;
  std::vector<QLineF> diagonals;
  double diagonalWidth = 0;
};

int Scaled(double length, int size) { return std::max(1, qRound(length * size / kDesign)); }

TileShapes ShapesOf(const TileLook& look, int size, int extraCorners) {
  TileShapes shapes;
  const int thin = Scaled(kThin, size);
  const int thick = std::max(thin + 1, Scaled(kThick, size));
  const int last = size - 1;
  auto halfLine = [&](int side, int width) {
    const int lo = (size - width) / 2, hi = lo + width - 1;
    switch (side) {
      case kUp:
        shapes.rects.push_back(QRect(QPoint(lo, 0), QPoint(hi, hi)));
        break;
      case kDown:
        shapes.rects.push_back(QRect(QPoint(lo, lo), QPoint(hi, last)));
        break;
      case kLeft:
        shapes.rects.push_back(QRect(QPoint(0, lo), QPoint(hi, hi)));
        break;
      case kRight:
        shapes.rects.push_back(QRect(QPoint(lo, lo), QPoint(last, hi)));
        break;
    }
  };
  for (int side : {kUp, kDown, kLeft, kRight}) {
    if (look.thin & side) halfLine(side, thin);
    if (look.thick & side) halfLine(side, thick);
  }

  // An L in a quadrant, its corner a gap away from both thin centre lines.
  const int lineLo = (size - thin) / 2, lineHi = lineLo + thin - 1;
  const int gap = Scaled(kMarkGap, size), length = Scaled(kMarkLength, size);
  auto mark = [&](int quadrant) {
    // Along one axis: the stroke's own band and the full length of the other stroke.
    auto band = [&](bool far, int extent) {
      return far ? std::pair{lineHi + gap + 1, lineHi + gap + extent}
                 : std::pair{lineLo - gap - extent, lineLo - gap - 1};
    };
    const auto [xStroke0, xStroke1] = band(IsRight(quadrant), thin);
    const auto [xLong0, xLong1] = band(IsRight(quadrant), length);
    const auto [yStroke0, yStroke1] = band(IsLower(quadrant), thin);
    const auto [yLong0, yLong1] = band(IsLower(quadrant), length);
    shapes.rects.push_back(QRect(QPoint(xStroke0, yLong0), QPoint(xStroke1, yLong1)));
    shapes.rects.push_back(QRect(QPoint(xLong0, yStroke0), QPoint(xLong1, yStroke1)));
  };

  // Each diagonal is the whole stroke between two point centres; the picture shows the part
  // of it that lies on it, so the pictures around a meeting corner join into one stroke.
  const double s = size, half = s / 2;
  for (int corner : {kUpperLeftCorner, kUpperRightCorner, kLowerLeftCorner, kLowerRightCorner}) {
    const double cx = IsRight(corner) ? s : 0, cy = IsLower(corner) ? s : 0;
    if (look.diagonals & corner) {
      shapes.diagonals.push_back(QLineF(half, half, 2 * cx - half, 2 * cy - half));
    }
    if (extraCorners & corner) {
      // The other diagonal through this corner, between the two neighbours that share it.
      const double dx = half - cx, dy = half - cy;
      shapes.diagonals.push_back(QLineF(cx - dx, cy + dy, cx + dx, cy - dy));
    }
    if (look.marks & corner) mark(corner);
  }
  shapes.diagonalWidth = kDiagonal * s / kDesign;
  return shapes;
}

double DistanceToSegment(double px, double py, const QLineF& segment) {
  const double vx = segment.dx(), vy = segment.dy();
  const double wx = px - segment.x1(), wy = py - segment.y1();
  const double t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  return std::hypot(wx - t * vx, wy - t * vy);
}

QImage NewIndexed(int size, const QList<QRgb>& palette, uint fill) {
  QImage image(size, size, QImage::Format_Indexed8);
  image.setColorTable(palette);
  image.fill(fill);
  return image;
}

QImage TemplateTile(const TileShapes& shapes, int size) {
  QImage tile = NewIndexed(size, kPalette, kWhite);
  for (const QRect& r : shapes.rects) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) tile.setPixel(x, y, kRed);
    }
  }
  // Every pixel whose centre lies on the stroke.
  for (const QLineF& d : shapes.diagonals) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (DistanceToSegment(x + 0.5, y + 0.5, d) <= shapes.diagonalWidth / 2) {
          tile.setPixel(x, y, kRed);
        }
      }
    }
  }
  return tile;
}

void PaintDiagonals(QImage& image, const TileShapes& shapes) {
  if (shapes.diagonals.empty()) return;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(kPalette[kRed]), shapes.diagonalWidth, Qt::SolidLine, Qt::RoundCap));
  for (const QLineF& d : shapes.diagonals) painter.drawLine(d);
}

QImage SmoothTile(const TileShapes& shapes, int size) {
  QImage tile(size, size, QImage::Format_RGB32);
  tile.fill(kPalette[kWhite]);
  {
    QPainter painter(&tile);
    for (const QRect& r : shapes.rects) painter.fillRect(r, QColor(kPalette[kRed]));
  }
  PaintDiagonals(tile, shapes);
  return tile;
}

// A square of booleans: the character's ink, centred by its ink box.
using Mask = std::vector<std::vector<bool>>;

std::optional<QPainterPath> GlyphPath(const QRawFont& font, const QString& character) {
  const QList<quint32> glyphs = font.glyphIndexesForString(character);
  if (glyphs.size() != 1 || glyphs[0] == 0) return std::nullopt;
  return font.pathForGlyph(glyphs[0]);
}

// The character's outline drawn without anti-aliasing, its ink box centred on the picture by a
// shift of whole pixels; the shift, and the ink, as a square of booleans.
struct PlacedGlyph {
  QPointF shift;
  Mask mask;
};

std::optional<PlacedGlyph> PlaceGlyph(const QPainterPath& path, int size, bool turned) {
  const QRectF box = path.boundingRect();
  const QPointF toCanvas(std::floor(-box.left()) + 1, std::floor(-box.top()) + 1);
  QImage canvas(static_cast<int>(std::ceil(box.width())) + 3,
                static_cast<int>(std::ceil(box.height())) + 3, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(toCanvas);
    painter.fillPath(path, Qt::black);
  }
  auto inked = [&](int x, int y) {
    return qGray(reinterpret_cast<const QRgb*>(canvas.constScanLine(y))[x]) < 128;
  };
  int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (!inked(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  const int width = right - left + 1, height = bottom - top + 1;
  if (width > size || height > size) return std::nullopt;
  const int dx = (size - width) / 2 - left, dy = (size - height) / 2 - top;
  PlacedGlyph placed{toCanvas + QPointF(dx, dy), Mask(size, std::vector<bool>(size, false))};
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (!inked(x, y)) continue;
      // Black faces the player at the top of the board: its characters are turned.
      if (turned) {
        placed.mask[size - 1 - (y + dy)][size - 1 - (x + dx)] = true;
      } else {
        placed.mask[y + dy][x + dx] = true;
      }
    }
  }
  return placed;
}

enum class Ring { kOutside, kOutline, kInside };

// Where a pixel lies on a disc that fills a size x size square.
Ring DiscRing(int x, int y, int size, double outline) {
  const double radius = size / 2.0;
  const double d = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
  if (d > radius) return Ring::kOutside;
  if (d > radius - outline) return Ring::kOutline;
  return Ring::kInside;
}

// Paints a disc with its character; fails on ink that would touch the outline.
bool PaintDisc(QImage& image, const Mask& glyph, double outline, uint outside, uint rim, uint face,
               uint ink) {
  const int size = image.width();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Ring ring = DiscRing(x, y, size, outline);
      uint colour = ring == Ring::kOutside ? outside : ring == Ring::kOutline ? rim : face;
      if (glyph[y][x]) {
        // One face pixel at least between the character and the outline.
        if (DiscRing(x, y, size, outline + 1.0) != Ring::kInside) return false;
        colour = ink;
      }
      image.setPixel(x, y, colour);
    }
  }
  return true;
}

// The same character in the same place as its template, its edges mixed into the face.
QImage SmoothPiece(const QPainterPath& glyph, QPointF shift, int size, bool turned, uint ink,
                   uint corners) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(kPalette[corners]);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const double s = size, outline = kOutline * s / kDesign;
  painter.setBrush(QColor(kPalette[kBlack]));
  painter.drawEllipse(QRectF(0, 0, s, s));
  painter.setBrush(QColor(kPalette[kYellow]));
  painter.drawEllipse(QRectF(outline, outline, s - 2 * outline, s - 2 * outline));
  QTransform place;
  if (turned) place.translate(s, s).rotate(180);
  place.translate(shift.x(), shift.y());
  painter.fillPath(place.map(glyph), QColor(kPalette[ink]));
  return image;
}

QRawFont AtPixelSize(const QRawFont& font, double pixels) {
  QRawFont sized = font;
  sized.setPixelSize(pixels);
  return sized;
}

}  // namespace

QString BoardDrawing::DefaultFontFile() {
  return QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
}

// Straight from the file and unhinted: the same outlines whatever the font configuration says.
BoardDrawing::BoardDrawing(const QString& fontFile)
    : font_(fontFile, kGlyphPixels, QFont::PreferNoHinting) {}

QImage BoardDrawing::Draw(int n, int size, Sampling sampling, int corners) const {
  if (n < 1 || n > 51 || size < 8) return QImage();
  for (const TileLook& look : kTiles) {
    if (look.picture != n) continue;
    const TileShapes shapes = ShapesOf(look, size, corners);
    return sampling == Sampling::kTemplate ? TemplateTile(shapes, size) : SmoothTile(shapes, size);
  }

  // Pictures 38..51 are 1..14 with lime corners.
  const int piece = n <= 14 ? n : n - 37;
  const bool red = piece <= 7;
  const uint ink = red ? kRed : kNavy, outside = n <= 14 ? kWhite : kLime;
  if (!isValid()) return QImage();
  const std::optional<QPainterPath> glyph = GlyphPath(
      AtPixelSize(font_, kGlyphPixels * size / kDesign), QString::fromUtf8(kCharacters[piece - 1]));
  if (!glyph) return QImage();
  const std::optional<PlacedGlyph> placed = PlaceGlyph(*glyph, size, !red);
  if (!placed) return QImage();
  QImage image;
  if (sampling == Sampling::kTemplate) {
    image = NewIndexed(size, kPalette, kWhite);
    if (!PaintDisc(image, placed->mask, kOutline * size / kDesign, outside, kBlack, kYellow, ink))
      return QImage();
  } else {
    image = SmoothPiece(*glyph, placed->shift, size, !red, ink, outside);
  }
  if (corners != 0) {
    TileLook none{};
    const TileShapes shapes = ShapesOf(none, size, corners);
    if (sampling == Sampling::kTemplate) {
      const QImage diagonals = TemplateTile(shapes, size);
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          if (diagonals.pixelIndex(x, y) == kRed) image.setPixel(x, y, kRed);
        }
      }
    } else {
      PaintDiagonals(image, shapes);
    }
  }
  return image;
}

QImage BoardDrawing::DrawIcon(int size) const {
  if (!isValid() || size < 8) return QImage();
  const std::optional<QPainterPath> glyph =
      GlyphPath(AtPixelSize(font_, kGlyphPixels * size / kDesign), QStringLiteral("帥"));
  if (!glyph) return QImage();
  const std::optional<PlacedGlyph> placed = PlaceGlyph(*glyph, size, false);
  QImage icon = NewIndexed(size, kIconPalette, kIconClear);
  if (!placed || !PaintDisc(icon, placed->mask, kOutline * size / kDesign, kIconClear, kIconBlack,
                            kIconYellow, kIconRed)) {
    return QImage();
  }
  return icon;
}

int PalaceDiagonalCorners(int file, int rank,
                          const std::function<bool(int file, int rank)>& showsTile) {
  struct Point {
    int file, rank;
  };
  struct Stroke {
    Point a, b;
  };
  // Each palace diagonal, point to neighbouring point.
  static constexpr Stroke kStrokes[] = {
      {{4, 1}, {5, 2}},  {{6, 1}, {5, 2}},  {{5, 2}, {4, 3}}, {{5, 2}, {6, 3}},
      {{4, 10}, {5, 9}}, {{6, 10}, {5, 9}}, {{5, 9}, {4, 8}}, {{5, 9}, {6, 8}},
  };
  int corners = 0;
  for (const Stroke& s : kStrokes) {
    // The two points beside the stroke share the corner it crosses.
    const bool beside =
        (file == s.a.file && rank == s.b.rank) || (file == s.b.file && rank == s.a.rank);
    if (!beside || !showsTile(s.a.file, s.a.rank) || !showsTile(s.b.file, s.b.rank)) continue;
    const bool right = s.a.file + s.b.file > 2 * file;
    const bool lower = s.a.rank + s.b.rank > 2 * rank;
    corners |= right ? (lower ? kLowerRightCorner : kUpperRightCorner)
                     : (lower ? kLowerLeftCorner : kUpperLeftCorner);
  }
  return corners;
}

}  // namespace sorveta
