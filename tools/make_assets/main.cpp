// Draws the 51 board pictures, the program icon and the README's board image.
// Usage: make_assets <repository root> [--font <file>]
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kPicture = 64;
// Pixel size of the piece characters on a 64-pixel disc.
constexpr double kGlyphPixels = 46.0;
constexpr double kOutline = 2.5;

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

[[noreturn]] void Fail(const QString& message) {
  std::fprintf(stderr, "make_assets: %s\n", qPrintable(message));
  std::exit(1);
}

QImage NewIndexed(int width, int height, const QList<QRgb>& palette, uint fill) {
  QImage image(width, height, QImage::Format_Indexed8);
  image.setColorTable(palette);
  image.fill(fill);
  return image;
}

void FillRect(QImage& image, int x0, int y0, int x1, int y1, uint colour) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) image.setPixel(x, y, colour);
  }
}

void Save(const QImage& image, const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (!image.save(path, "PNG")) Fail("cannot write " + path);
}

// A square of booleans: the character's ink, centred by its ink box.
using Mask = std::vector<std::vector<bool>>;

Mask GlyphMask(const QRawFont& font, const QString& character, int size) {
  const QList<quint32> glyphs = font.glyphIndexesForString(character);
  if (glyphs.size() != 1 || glyphs[0] == 0) Fail("the font has no glyph for " + character);
  const QPainterPath path = font.pathForGlyph(glyphs[0]);

  // Draw on a generous canvas without anti-aliasing, then move the ink by whole pixels.
  QImage canvas(size * 2, size * 2, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF box = path.boundingRect();
    painter.translate(std::floor(size / 2.0 - box.left()), std::floor(size / 2.0 - box.top()));
    painter.fillPath(path, Qt::black);
  }
  int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (qGray(canvas.pixel(x, y)) >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) Fail("empty glyph for " + character);
  const int width = right - left + 1, height = bottom - top + 1;
  if (width > size || height > size) Fail("glyph too large for " + character);
  const int dx = (size - width) / 2 - left, dy = (size - height) / 2 - top;
  Mask mask(size, std::vector<bool>(size, false));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (qGray(canvas.pixel(x, y)) < 128) mask[y + dy][x + dx] = true;
    }
  }
  return mask;
}

Mask Turned(const Mask& mask) {
  const int n = static_cast<int>(mask.size());
  Mask turned(n, std::vector<bool>(n, false));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) turned[y][x] = mask[n - 1 - y][n - 1 - x];
  }
  return turned;
}

enum class Ring { kOutside, kOutline, kInside };

// Where a pixel lies on a disc that fills a size × size square.
Ring DiscRing(int x, int y, int size, double outline) {
  const double radius = size / 2.0;
  const double d = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
  if (d > radius) return Ring::kOutside;
  if (d > radius - outline) return Ring::kOutline;
  return Ring::kInside;
}

// Paints a disc with its character; refuses ink that would touch the outline.
template <typename Image>
void PaintDisc(Image& image, const Mask& glyph, double outline, uint outside, uint rim, uint face,
               uint ink, const QString& what) {
  const int size = image.width();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Ring ring = DiscRing(x, y, size, outline);
      uint colour = ring == Ring::kOutside ? outside : ring == Ring::kOutline ? rim : face;
      if (glyph[y][x]) {
        // One face pixel at least between the character and the outline.
        if (DiscRing(x, y, size, outline + 1.0) != Ring::kInside) Fail(what + " leaves the disc");
        colour = ink;
      }
      image.setPixel(x, y, colour);
    }
  }
}

QImage PiecePicture(const Mask& glyph, uint ink, uint corners, const QString& what) {
  QImage image = NewIndexed(kPicture, kPicture, kPalette, kWhite);
  PaintDisc(image, glyph, kOutline, corners, kBlack, kYellow, ink, what);
  return image;
}

enum Side : int { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };
enum Corner : int { kUpperLeft = 1, kUpperRight = 2, kLowerLeft = 4, kLowerRight = 8 };

struct TileLook {
  int picture;
  int thin;       // sides reached by a thin line from the centre
  int thick;      // sides reached by a thick line
  int diagonals;  // corners reached by a diagonal
  int marks;      // quadrants holding an L mark
};

constexpr int kAllSides = kUp | kDown | kLeft | kRight;
constexpr int kAllCorners = kUpperLeft | kUpperRight | kLowerLeft | kLowerRight;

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
    {28, kRight, kUp | kDown, 0, kUpperRight | kLowerRight},
    {29, kLeft, kUp | kDown, 0, kUpperLeft | kLowerLeft},
    {30, kDown, kLeft | kRight, kLowerRight, 0},
    {31, kDown, kLeft | kRight, kLowerLeft, 0},
    {32, kAllSides, 0, kUpperRight, 0},
    {33, kAllSides, 0, kUpperLeft, 0},
    {34, kAllSides, 0, kLowerRight, 0},
    {35, kAllSides, 0, kLowerLeft, 0},
    {36, kUp, kLeft | kRight, kUpperRight, 0},
    {37, kUp, kLeft | kRight, kUpperLeft, 0},
}};

// A line from the centre to the middle of a side, lo..hi across.
void HalfLine(QImage& tile, int side, int lo, int hi) {
  const int last = kPicture - 1;
  switch (side) {
    case kUp:
      FillRect(tile, lo, 0, hi, hi, kRed);
      break;
    case kDown:
      FillRect(tile, lo, lo, hi, last, kRed);
      break;
    case kLeft:
      FillRect(tile, 0, lo, hi, hi, kRed);
      break;
    case kRight:
      FillRect(tile, lo, lo, last, hi, kRed);
      break;
  }
}

// Every pixel whose centre lies within 2 pixels of the segment from the centre to the corner.
void Diagonal(QImage& tile, int corner) {
  const double cx = kPicture / 2.0, cy = kPicture / 2.0;
  const double ex = (corner & (kUpperRight | kLowerRight)) ? kPicture : 0;
  const double ey = (corner & (kLowerLeft | kLowerRight)) ? kPicture : 0;
  const double vx = ex - cx, vy = ey - cy, length2 = vx * vx + vy * vy;
  for (int y = 0; y < kPicture; ++y) {
    for (int x = 0; x < kPicture; ++x) {
      const double px = x + 0.5 - cx, py = y + 0.5 - cy;
      const double t = std::clamp((px * vx + py * vy) / length2, 0.0, 1.0);
      if (std::hypot(px - t * vx, py - t * vy) <= 2.0) tile.setPixel(x, y, kRed);
    }
  }
}

// The upper-left L: a stroke down columns 22..25 and one along rows 22..25; the rest mirror it.
void Mark(QImage& tile, int quadrant) {
  const bool right = quadrant & (kUpperRight | kLowerRight);
  const bool lower = quadrant & (kLowerLeft | kLowerRight);
  auto mx = [&](int x) { return right ? kPicture - 1 - x : x; };
  auto my = [&](int y) { return lower ? kPicture - 1 - y : y; };
  auto fill = [&](int x0, int y0, int x1, int y1) {
    FillRect(tile, std::min(mx(x0), mx(x1)), std::min(my(y0), my(y1)), std::max(mx(x0), mx(x1)),
             std::max(my(y0), my(y1)), kRed);
  };
  fill(22, 14, 25, 25);
  fill(14, 22, 25, 25);
}

QImage TilePicture(const TileLook& look) {
  QImage tile = NewIndexed(kPicture, kPicture, kPalette, kWhite);
  for (int side : {kUp, kDown, kLeft, kRight}) {
    if (look.thin & side) HalfLine(tile, side, 30, 33);
    if (look.thick & side) HalfLine(tile, side, 28, 35);
  }
  for (int corner : {kUpperLeft, kUpperRight, kLowerLeft, kLowerRight}) {
    if (look.diagonals & corner) Diagonal(tile, corner);
    if (look.marks & corner) Mark(tile, corner);
  }
  return tile;
}

struct Piece {
  int code;
  const char* character;
};

// Pictures 1..14 in order: red codes 1..7, then black codes 11..17.
const std::array<Piece, 14> kPieces = {{{1, "帥"},
                                        {2, "士"},
                                        {3, "相"},
                                        {4, "馬"},
                                        {5, "車"},
                                        {6, "炮"},
                                        {7, "兵"},
                                        {11, "将"},
                                        {12, "士"},
                                        {13, "象"},
                                        {14, "馬"},
                                        {15, "車"},
                                        {16, "炮"},
                                        {17, "卒"}}};

// The tile of every empty point, [rank - 1][file - 1].
constexpr int kTileOfPoint[10][9] = {
    {16, 20, 20, 30, 20, 31, 20, 20, 17}, {22, 15, 15, 15, 26, 15, 15, 15, 23},
    {22, 27, 15, 32, 15, 33, 15, 27, 23}, {28, 15, 27, 15, 27, 15, 27, 15, 29},
    {22, 24, 24, 24, 24, 24, 24, 24, 23}, {22, 25, 25, 25, 25, 25, 25, 25, 23},
    {28, 15, 27, 15, 27, 15, 27, 15, 29}, {22, 27, 15, 34, 15, 35, 15, 27, 23},
    {22, 15, 15, 15, 26, 15, 15, 15, 23}, {18, 21, 21, 36, 21, 37, 21, 21, 19}};

// The start position, [rank - 1][file - 1].
constexpr int kStart[10][9] = {
    {15, 14, 13, 12, 11, 12, 13, 14, 15}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 16, 0, 0, 0, 0, 0, 16, 0},        {17, 0, 17, 0, 17, 0, 17, 0, 17},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},          {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {7, 0, 7, 0, 7, 0, 7, 0, 7},          {0, 6, 0, 0, 0, 0, 0, 6, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},          {5, 4, 3, 2, 1, 2, 3, 4, 5}};

int PictureOfCode(int code) { return code <= 7 ? code : code - 3; }

QImage BoardPicture(const std::array<QImage, 52>& pictures) {
  QImage board = NewIndexed(9 * kPicture, 10 * kPicture, kPalette, kWhite);
  for (int rank = 0; rank < 10; ++rank) {
    for (int file = 0; file < 9; ++file) {
      const int code = kStart[rank][file];
      const int n = code == 0 ? kTileOfPoint[rank][file] : PictureOfCode(code);
      const QImage& picture = pictures[n];
      for (int y = 0; y < kPicture; ++y) {
        for (int x = 0; x < kPicture; ++x) {
          board.setPixel(file * kPicture + x, rank * kPicture + y, picture.pixelIndex(x, y));
        }
      }
    }
  }
  return board;
}

QImage IconPicture(const QRawFont& font, int size) {
  QImage icon = NewIndexed(size, size, kIconPalette, kIconClear);
  const Mask glyph = GlyphMask(font, QStringLiteral("帥"), size);
  PaintDisc(icon, glyph, kOutline * size / kPicture, kIconClear, kIconBlack, kIconYellow, kIconRed,
            QStringLiteral("the icon at %1").arg(size));
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString fontFile = QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
  if (const qsizetype i = args.indexOf(QStringLiteral("--font")); i >= 0 && i + 1 < args.size()) {
    fontFile = args[i + 1];
    args.remove(i, 2);
  }
  if (args.size() != 1) Fail("usage: make_assets <repository root> [--font <file>]");
  const QDir root(args[0]);
  if (!root.exists(QStringLiteral("assets"))) Fail("no assets folder in " + root.absolutePath());

  // Straight from the file, unhinted: the same outlines whatever the font configuration says.
  const QRawFont pieceFont(fontFile, kGlyphPixels, QFont::PreferNoHinting);
  if (!pieceFont.isValid()) Fail("cannot load the font " + fontFile);

  std::array<QImage, 52> pictures;
  for (int i = 0; i < 14; ++i) {
    const Piece& piece = kPieces[i];
    const bool red = piece.code <= 7;
    const QString character = QString::fromUtf8(piece.character);
    Mask glyph = GlyphMask(pieceFont, character, kPicture);
    // Black faces the player at the top of the board.
    if (!red) glyph = Turned(glyph);
    const uint ink = red ? kRed : kNavy;
    pictures[i + 1] = PiecePicture(glyph, ink, kWhite, character);
    pictures[i + 38] = PiecePicture(glyph, ink, kLime, character);
  }
  for (const TileLook& look : kTiles) pictures[look.picture] = TilePicture(look);

  for (int n = 1; n <= 51; ++n) {
    Save(pictures[n], root.filePath(QStringLiteral("assets/pictures/image%1.png").arg(n)));
  }
  for (int size : {32, 48, 64, 128, 256}) {
    const QRawFont iconFont(fontFile, kGlyphPixels * size / kPicture, QFont::PreferNoHinting);
    Save(IconPicture(iconFont, size),
         root.filePath(QStringLiteral("assets/icon/sorveta_%1.png").arg(size)));
  }
  Save(BoardPicture(pictures), root.filePath(QStringLiteral("docs/board-64.png")));
  return 0;
}
