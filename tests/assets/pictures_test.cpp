/*
 * Checks the pictures TemplatePicture returns, pixel by pixel, against the design of the board and
 * pieces, and then checks the program's icon. Pieces are judged by properties: colours, round
 * outline, size of the character, and how the red, black and highlighted pictures relate. Tiles
 * are judged against a model: Expected collects the pixels that must or may be red, filled in per
 * tile from kTileCases, and its Mismatches compares the model with the picture. The Board tests
 * then lay the tiles out by kTileOfPoint and compare the whole with a model drawn straight across
 * tile borders, so that a wrong table entry or a bad join shows.
 */
#include "assets/pictures.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

using sorveta::TemplatePicture;

// qRgb sets the alpha to 255, so a pixel equal to one of these is also fully opaque; the icon test
// counts on that.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kNavy = qRgb(0, 0, 128);
const QRgb kLime = qRgb(0, 255, 0);

// The numbers below are tied to this size: Radius takes 32 as the centre, and the spans and marks
// are given in pixels of a 64-pixel tile.
constexpr int kSize = 64;

// Distance of a pixel's centre from the centre of the picture.
double Radius(int x, int y) { return std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0); }

QString Where(int n, int x, int y) {
  return QStringLiteral("Image%1 (%2, %3)").arg(n).arg(x).arg(y);
}

// Numbers 15 to 37, between the two ranges, are the board's tiles.
bool IsPiece(int n) { return (n >= 1 && n <= 14) || (n >= 38 && n <= 51); }
bool IsBlackPiece(int n) { return (n >= 8 && n <= 14) || (n >= 45 && n <= 51); }
// A highlighted picture is its plain one plus 37, so 38 to 51 stand for 1 to 14. There is no upper
// bound here: the number must already be a valid one.
bool IsHighlighted(int n) { return n >= 38; }

// The tile of every empty point, [rank - 1][file - 1]: the board view's table.
constexpr int kTileOfPoint[10][9] = {
    {16, 20, 20, 30, 20, 31, 20, 20, 17}, {22, 15, 15, 15, 26, 15, 15, 15, 23},
    {22, 27, 15, 32, 15, 33, 15, 27, 23}, {28, 15, 27, 15, 27, 15, 27, 15, 29},
    {22, 24, 24, 24, 24, 24, 24, 24, 23}, {22, 25, 25, 25, 25, 25, 25, 25, 23},
    {28, 15, 27, 15, 27, 15, 27, 15, 29}, {22, 27, 15, 34, 15, 35, 15, 27, 23},
    {22, 15, 15, 15, 26, 15, 15, 15, 23}, {18, 21, 21, 36, 21, 37, 21, 21, 19}};

// What a tile or the whole board should show: pixels that must be red, pixels a diagonal may
// or may not cover (its exact edge is a drawing choice), and white everywhere else.
class Expected {
 public:
  // Both masks start out false, so a model nothing has been drawn into expects white everywhere.
  Expected(int width, int height)
      : width_(width), height_(height), red_(width * height), loose_(width * height) {}

  // Both corners are included, and nothing is clipped: an x past the width would land in the next
  // row of the mask.
  void Red(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) red_[y * width_ + x] = true;
    }
  }

  // A diagonal from (ax, ay) to (bx, by), in pixel-edge coordinates: the pixels it runs
  // through must be red, those within about 4 pixels' width may be.
  void Diagonal(double ax, double ay, double bx, double by) {
    // The two ends must differ, since length2 divides below.
    const double vx = bx - ax, vy = by - ay, length2 = vx * vx + vy * vy;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const double px = x + 0.5 - ax, py = y + 0.5 - ay;
        // The nearest point of the segment, as a share of its length; the clamp makes pixels
        // beyond an end measure to that end. From (32, 32) to (64, 64), pixel (41, 40) has offsets
        // 9.5 and 8.5, so t is 576 / 2048 = 0.28, the nearest offset is (9, 9), and d is 0.71:
        // loose but not required.
        const double t = std::clamp((px * vx + py * vy) / length2, 0.0, 1.0);
        const double d = std::hypot(px - t * vx, py - t * vy);
        if (d <= 0.5) red_[y * width_ + x] = true;
        // In a row of a 45 degree diagonal this allows pixels up to 4 to either side of the line
        // (d = 2.83), but not 5 (d = 3.54). A pixel in both masks counts as red.
        if (d <= 3.5) loose_[y * width_ + x] = true;
      }
    }
  }

  // One L mark in a quadrant of the tile at (left, top); the upper-left one is given and the
  // others mirror it.
  void Mark(int left, int top, bool right, bool lower) {
    // Mirroring swaps the order of the ends: columns 22 to 25 become 41 to 38. That is why fill
    // sorts them before calling Red, whose loops would otherwise not run.
    auto mx = [&](int x) { return left + (right ? kSize - 1 - x : x); };
    auto my = [&](int y) { return top + (lower ? kSize - 1 - y : y); };
    auto fill = [&](int x0, int y0, int x1, int y1) {
      Red(std::min(mx(x0), mx(x1)), std::min(my(y0), my(y1)), std::max(mx(x0), mx(x1)),
          std::max(my(y0), my(y1)));
    };
    // The two arms are 4 pixels wide and 12 long and share the square from 22 to 25, the elbow of
    // the L. Pixels 26 to 29 stay white between it and a thin line, which starts at 30.
    fill(22, 14, 25, 25);
    fill(14, 22, 25, 25);
  }

  // Describes every pixel that differs, up to a few.
  QString Mismatches(const QImage& image) const {
    QStringList found;
    int count = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const QRgb c = image.pixel(x, y);
        const bool red = red_[y * width_ + x], loose = loose_[y * width_ + x];
        // Red is asked first, so that a line or the core of a diagonal stays required where the
        // loose band of a diagonal runs over it.
        const bool ok = red ? c == kRed : loose ? (c == kRed || c == kWhite) : c == kWhite;
        // The count rises for every bad pixel, but only the first eight are described, which keeps
        // the message readable when a whole picture is wrong.
        if (!ok && ++count <= 8) {
          found << QStringLiteral("(%1, %2) is %3, should be %4")
                       .arg(x)
                       .arg(y)
                       .arg(c, 6, 16)
                       .arg(red ? "red" : "white");
        }
      }
    }
    if (count > 8) found << QStringLiteral("... %1 in all").arg(count);
    // With no mismatch this is an empty string, which is what the tests compare with.
    return found.join(QStringLiteral("; "));
  }

 private:
  int width_, height_;
  // Row by row, the pixel (x, y) at y * width_ + x.
  std::vector<bool> red_, loose_;
};

// A range of pixels across a line, both ends included.
struct Span {
  int lo, hi;
};
// Lines of 4 and 8 pixels, both centred on the edge between pixels 31 and 32, the middle of the
// tile.
constexpr Span kThin{30, 33};
constexpr Span kThick{28, 35};

// Bits to be combined in the masks of TileCase. Side and Corner use the same values, and the masks
// are plain ints, so the compiler will not notice a side put where a corner belongs.
enum Side { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };
enum Corner { kUpperLeft = 1, kUpperRight = 2, kLowerLeft = 4, kLowerRight = 8 };

struct TileCase {
  int picture;
  // `thin` and `thick` are masks of Side, `diagonals` and `marks` masks of Corner. A side in
  // neither of the first two has no line.
  int thin, thick, diagonals, marks;
};

// All four bits, 1 + 2 + 4 + 8, for sides and corners alike.
constexpr int kAll = 15;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TileCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const TileCase& tile, std::ostream* out) { *out << "Image" << tile.picture; }

// One row for each tile, 15 to 37. Picture 24, for example, has thin lines left, right and up and
// none down: it is the tile of the inner points of rank 5, where the files stop.
const TileCase kTileCases[] = {
    {15, kAll, 0, 0, 0},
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
    {26, kAll, 0, kAll, 0},
    {27, kAll, 0, 0, kAll},
    {28, kRight, kUp | kDown, 0, kUpperRight | kLowerRight},
    {29, kLeft, kUp | kDown, 0, kUpperLeft | kLowerLeft},
    {30, kDown, kLeft | kRight, kLowerRight, 0},
    {31, kDown, kLeft | kRight, kLowerLeft, 0},
    {32, kAll, 0, kUpperRight, 0},
    {33, kAll, 0, kUpperLeft, 0},
    {34, kAll, 0, kLowerRight, 0},
    {35, kAll, 0, kLowerLeft, 0},
    {36, kUp, kLeft | kRight, kUpperRight, 0},
    {37, kUp, kLeft | kRight, kUpperLeft, 0},
};

// A line from the centre to the middle of a side; it covers the centre, so lines meet square.
void HalfLine(Expected& e, int side, Span w) {
  // Takes one side at a time. A thick line up covers columns 28 to 35 and rows 0 to 35, past the
  // middle; in picture 16 the thick lines right and down thus share the square from 28 to 35,
  // which leaves no notch at the board's corner.
  switch (side) {
    case kUp:
      e.Red(w.lo, 0, w.hi, w.hi);
      break;
    case kDown:
      e.Red(w.lo, w.lo, w.hi, kSize - 1);
      break;
    case kLeft:
      e.Red(0, w.lo, w.hi, w.hi);
      break;
    case kRight:
      e.Red(w.lo, w.lo, kSize - 1, w.hi);
      break;
  }
}

// Meant for a single corner; for a combined mask it would be true as soon as one of its corners is
// on the right.
bool CornerIsRight(int corner) { return corner & (kUpperRight | kLowerRight); }
bool CornerIsLower(int corner) { return corner & (kLowerLeft | kLowerRight); }

TEST(TemplatePicture, AllFiftyOneAre64SquareAndOtherNumbersAreNull) {
  for (int n = 1; n <= 51; ++n) {
    const QImage picture = TemplatePicture(n);
    ASSERT_FALSE(picture.isNull()) << "Image" << n;
    EXPECT_EQ(picture.size(), QSize(kSize, kSize)) << "Image" << n;
  }
  // 0 and 52 are the nearest numbers outside the range at either end.
  for (int n : {-1, 0, 52, 1000}) EXPECT_TRUE(TemplatePicture(n).isNull()) << n;
}

TEST(TemplatePicture, ShipsAsIndexedColour) {
  for (int n = 1; n <= 51; ++n) {
    // Asks the resource itself, not TemplatePicture, for the format. A missing file gives an
    // invalid format and so fails as well.
    QImageReader reader(QStringLiteral(":/sorveta/pictures/image%1.png").arg(n));
    EXPECT_EQ(reader.imageFormat(), QImage::Format_Indexed8) << "Image" << n;
  }
}

// Each kind of picture uses exactly its own colours, all of them, and nothing in between.
TEST(TemplatePicture, UsesOnlyItsOwnColours) {
  for (int n = 1; n <= 51; ++n) {
    QSet<QRgb> allowed;
    if (IsPiece(n)) {
      // Lime takes the place of white in a highlighted piece, so white left in its corners is an
      // error too.
      allowed = {IsHighlighted(n) ? kLime : kWhite, kBlack, kYellow,
                 IsBlackPiece(n) ? kNavy : kRed};
    } else {
      allowed = {kWhite, kRed};
    }
    const QImage picture = TemplatePicture(n);
    QSet<QRgb> used;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) used.insert(picture.pixel(x, y));
    }
    EXPECT_EQ(used, allowed) << "Image" << n;
  }
}

class PiecePicture : public ::testing::TestWithParam<int> {};

TEST_P(PiecePicture, IsARoundOutlinedDiscThatTouchesAllFourSides) {
  const int n = GetParam();
  const QImage picture = TemplatePicture(n);
  const QRgb corner = IsHighlighted(n) ? kLime : kWhite;
  const QRgb ink = IsBlackPiece(n) ? kNavy : kRed;

  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const QRgb c = picture.pixel(x, y);
      // The circle has radius 32. A pixel's centre is at most 0.71 from its own corners, so beyond
      // 0.75 either way the pixel lies wholly outside or inside; those between may be drawn as
      // either.
      if (Radius(x, y) > 32.75) {
        EXPECT_EQ(c, corner) << qPrintable(Where(n, x, y));
      }
      if (Radius(x, y) < 31.25) {
        EXPECT_NE(c, corner) << qPrintable(Where(n, x, y));
      }
      // The character keeps clear of the outline.
      if (c == ink) {
        EXPECT_LT(Radius(x, y), 29.0) << qPrintable(Where(n, x, y));
      }
      if (c == kBlack) {
        EXPECT_GT(Radius(x, y), 28.5) << qPrintable(Where(n, x, y));
      }
      // Round: the disc looks the same turned by 90 degrees and mirrored.
      if (c == ink || picture.pixel(y, x) == ink || picture.pixel(kSize - 1 - x, y) == ink)
        continue;
      // Swapping x and y and mirroring x together produce every quarter turn and reflection, so
      // these two comparisons are enough. The character has no such symmetry, which is why a pixel
      // is passed over when it or either partner is ink.
      EXPECT_EQ(c, picture.pixel(y, x)) << qPrintable(Where(n, x, y));
      EXPECT_EQ(c, picture.pixel(kSize - 1 - x, y)) << qPrintable(Where(n, x, y));
    }
  }

  // The outline, walked inward from the middle of each side and from each corner.
  struct Ray {
    int x, y, dx, dy;
  };
  // An even width has no single middle pixel; each ray starts on one of the two, 31 or 32.
  for (const Ray r : {Ray{31, 0, 0, 1}, Ray{32, 63, 0, -1}, Ray{0, 32, 1, 0}, Ray{63, 31, -1, 0}}) {
    EXPECT_EQ(picture.pixel(r.x, r.y), kBlack)
        << "touches the side: " << qPrintable(Where(n, r.x, r.y));
    int width = 0;
    while (picture.pixel(r.x + width * r.dx, r.y + width * r.dy) == kBlack) ++width;
    EXPECT_GE(width, 2) << qPrintable(Where(n, r.x, r.y));
    EXPECT_LE(width, 3) << qPrintable(Where(n, r.x, r.y));
  }
  for (const Ray r : {Ray{0, 0, 1, 1}, Ray{63, 0, -1, 1}, Ray{0, 63, 1, -1}, Ray{63, 63, -1, -1}}) {
    // Skips the corner colour first, then counts the black. From the upper left, (8, 8) lies at
    // radius 33.2 and is still corner, while (9, 9) and (10, 10) lie at 31.8 and 30.4, in the
    // outline.
    int step = 0;
    while (picture.pixel(r.x + step * r.dx, r.y + step * r.dy) == corner) ++step;
    int run = 0;
    while (picture.pixel(r.x + (step + run) * r.dx, r.y + (step + run) * r.dy) == kBlack) ++run;
    // Two diagonal pixels are 2.8 pixels across.
    EXPECT_EQ(run, 2) << qPrintable(Where(n, r.x, r.y));
  }
}

TEST_P(PiecePicture, ShowsALargeCharacterInTheMiddle) {
  const int n = GetParam();
  const QImage picture = TemplatePicture(n);
  const QRgb ink = IsBlackPiece(n) ? kNavy : kRed;
  // The box starts inside out, so the first ink pixel sets all four sides. With no ink at all the
  // count stays 0 and the test fails.
  int left = kSize, right = -1, top = kSize, bottom = -1, count = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (picture.pixel(x, y) != ink) continue;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_GE(count, 150) << "Image" << n;
  // Only the longer side has to reach 34, which leaves room for a character that is flat or
  // narrow.
  EXPECT_GE(std::max(right - left, bottom - top) + 1, 34) << "Image" << n;
  // Pixel indices run from 0 to 63, so their middle is 31.5 and not 32.
  EXPECT_NEAR((left + right) / 2.0, 31.5, 1.0) << "Image" << n;
  EXPECT_NEAR((top + bottom) / 2.0, 31.5, 1.0) << "Image" << n;
}

INSTANTIATE_TEST_SUITE_P(AllPieces, PiecePicture,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 38, 39,
                                           40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51));

TEST(HighlightedPiecePicture, DiffersOnlyInTheCornersOutsideTheDisc) {
  for (int n = 1; n <= 14; ++n) {
    const QImage normal = TemplatePicture(n);
    const QImage highlighted = TemplatePicture(n + 37);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // White in the plain picture must turn to lime, and must lie outside the disc, so a white
        // speck on the face would be caught here.
        if (normal.pixel(x, y) == kWhite) {
          EXPECT_EQ(highlighted.pixel(x, y), kLime) << qPrintable(Where(n + 37, x, y));
          EXPECT_GT(Radius(x, y), 31.0) << qPrintable(Where(n, x, y));
        } else {
          EXPECT_EQ(highlighted.pixel(x, y), normal.pixel(x, y)) << qPrintable(Where(n + 37, x, y));
        }
      }
    }
  }
}

// The ink of a piece picture, as a set of pixels.
std::vector<bool> InkOf(int n) {
  const QImage picture = TemplatePicture(n);
  const QRgb ink = IsBlackPiece(n) ? kNavy : kRed;
  std::vector<bool> mask(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    // Holds where the ink is and not its colour, so red and black pieces can be compared directly.
    for (int x = 0; x < kSize; ++x) mask[y * kSize + x] = picture.pixel(x, y) == ink;
  }
  return mask;
}

TEST(BlackPiecePicture, SharedCharactersAreTheRedOnesTurned) {
  // Advisor, horse, chariot, cannon: red picture, black picture.
  for (const auto& [red, black] : {std::pair{2, 9}, {4, 11}, {5, 12}, {6, 13}}) {
    const QImage redPicture = TemplatePicture(red);
    const QImage blackPicture = TemplatePicture(black);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // A half turn, with the ink recoloured afterwards. The outline and the corners are
        // compared as well, which works because they look the same when turned.
        QRgb turned = redPicture.pixel(kSize - 1 - x, kSize - 1 - y);
        if (turned == kRed) turned = kNavy;
        EXPECT_EQ(blackPicture.pixel(x, y), turned) << qPrintable(Where(black, x, y));
      }
    }
  }
}

TEST(PiecePictures, EachSideShowsSevenDifferentCharacters) {
  // The red pieces are 1 to 7 and the black ones 8 to 14. The highlighted ones need no check of
  // their own, being tied to these by the test above.
  for (int first : {1, 8}) {
    for (int a = first; a < first + 7; ++a) {
      for (int b = a + 1; b < first + 7; ++b) EXPECT_NE(InkOf(a), InkOf(b)) << a << " " << b;
    }
  }
  // General, elephant and soldier have characters of their own on the black side.
  for (const auto& [red, black] : {std::pair{1, 8}, {3, 10}, {7, 14}}) {
    std::vector<bool> turned = InkOf(red);
    // Reversing a mask stored row by row is a half turn: index y * 64 + x goes to (63 - y) * 64 +
    // (63 - x).
    std::reverse(turned.begin(), turned.end());
    EXPECT_NE(InkOf(black), turned) << red << " " << black;
  }
}

class TilePicture : public ::testing::TestWithParam<TileCase> {};

TEST_P(TilePicture, DrawsItsLinesDiagonalsAndMarks) {
  const TileCase& tile = GetParam();
  Expected expected(kSize, kSize);
  for (int side : {kUp, kDown, kLeft, kRight}) {
    if (tile.thin & side) HalfLine(expected, side, kThin);
    if (tile.thick & side) HalfLine(expected, side, kThick);
  }
  for (int corner : {kUpperLeft, kUpperRight, kLowerLeft, kLowerRight}) {
    if (tile.diagonals & corner) {
      // The diagonal ends on the tile's outer edge, 0 or 64, and not on the last pixel's index 63,
      // because Diagonal works in pixel-edge coordinates.
      expected.Diagonal(32, 32, CornerIsRight(corner) ? kSize : 0,
                        CornerIsLower(corner) ? kSize : 0);
    }
    if (tile.marks & corner) expected.Mark(0, 0, CornerIsRight(corner), CornerIsLower(corner));
  }
  const QImage picture = TemplatePicture(tile.picture);
  EXPECT_EQ(expected.Mismatches(picture), QString()) << "Image" << tile.picture;
}

// The model leaves the edges of a diagonal open, so a stroke one pixel wide would pass it; this
// test sets the limits of its width.
TEST_P(TilePicture, DiagonalsAreAboutFourPixelsWideAndReachTheCorners) {
  const TileCase& tile = GetParam();
  const QImage picture = TemplatePicture(tile.picture);
  for (int corner : {kUpperLeft, kUpperRight, kLowerLeft, kLowerRight}) {
    if (!(tile.diagonals & corner)) continue;
    const bool right = CornerIsRight(corner), lower = CornerIsLower(corner);
    const int cornerX = right ? kSize - 1 : 0, cornerY = lower ? kSize - 1 : 0;
    EXPECT_EQ(picture.pixel(cornerX, cornerY), kRed)
        << qPrintable(Where(tile.picture, cornerX, cornerY));
    // The corner's two neighbours along the tile's edges must be red too, so that the stroke does
    // not taper to a point where tiles meet.
    EXPECT_EQ(picture.pixel(right ? cornerX - 1 : 1, cornerY), kRed) << "Image" << tile.picture;
    EXPECT_EQ(picture.pixel(cornerX, lower ? cornerY - 1 : 1), kRed) << "Image" << tile.picture;
    // Rows clear of the centre lines and of the tile's edge, across the diagonal.
    for (int step = 3; step <= 24; ++step) {
      const int y = lower ? kSize - 1 - step : step;
      // Step 3 towards the upper right, for example, looks at row 3 around column 60. At step 24
      // the window ends at column 29, or begins at 34 on the right, just clear of the thin line in
      // 30 to 33; a larger step would count that line as part of the diagonal.
      const int onLine = right ? kSize - 1 - step : step;
      int run = 0;
      for (int x = std::max(0, onLine - 5); x <= std::min(kSize - 1, onLine + 5); ++x) {
        run += picture.pixel(x, y) == kRed;
      }
      // A stroke 4 pixels wide at 45 degrees crosses a row over 4 * 1.41 = 5.7 pixels; the limits
      // leave room for rounding to whole pixels.
      EXPECT_GE(run, 4) << qPrintable(Where(tile.picture, onLine, y));
      EXPECT_LE(run, 7) << qPrintable(Where(tile.picture, onLine, y));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllTiles, TilePicture, ::testing::ValuesIn(kTileCases),
                         [](const auto& info) {
                           // Names each test after its picture. GoogleTest needs these names to be
                           // unique and free of spaces and punctuation.
                           return "Image" + std::to_string(info.param.picture);
                         });

// The 90 empty points, each showing its tile, side by side as on the screen.
QImage AssembledBoard() {
  // The new image is not initialised; the loops below write every one of its 576 by 640 pixels.
  QImage board(9 * kSize, 10 * kSize, QImage::Format_RGB32);
  for (int rank = 1; rank <= 10; ++rank) {
    for (int file = 1; file <= 9; ++file) {
      const QImage tile = TemplatePicture(kTileOfPoint[rank - 1][file - 1]);
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          board.setPixel((file - 1) * kSize + x, (rank - 1) * kSize + y, tile.pixel(x, y));
        }
      }
    }
  }
  return board;
}

// Files and ranks count from 1; the result is the first pixel of that tile, 256 for file 5.
int Origin(int fileOrRank) { return (fileOrRank - 1) * kSize; }

TEST(Board, TilesJoinIntoTheWholeBoard) {
  Expected expected(9 * kSize, 10 * kSize);
  for (int rank = 1; rank <= 10; ++rank) {
    // The outer ranks are the thick border. A thin rank starts at pixel 30, inside the thick
    // border file, which covers 28 to 35.
    const Span w = rank == 1 || rank == 10 ? kThick : kThin;
    expected.Red(Origin(1) + w.lo, Origin(rank) + w.lo, Origin(9) + w.hi, Origin(rank) + w.hi);
  }
  for (int file = 1; file <= 9; ++file) {
    if (file == 1 || file == 9) {
      expected.Red(Origin(file) + kThick.lo, Origin(1) + kThick.lo, Origin(file) + kThick.hi,
                   Origin(10) + kThick.hi);
    } else {
      // Inner files stop at the river.
      expected.Red(Origin(file) + kThin.lo, Origin(1) + kThin.lo, Origin(file) + kThin.hi,
                   Origin(5) + kThin.hi);
      expected.Red(Origin(file) + kThin.lo, Origin(6) + kThin.lo, Origin(file) + kThin.hi,
                   Origin(10) + kThin.hi);
    }
  }
  // The middle of a point in pixel-edge coordinates, as Diagonal wants it: 192 + 32 = 224 for file
  // 4.
  auto centre = [](int fileOrRank) { return Origin(fileOrRank) + kSize / 2.0; };
  for (const int top : {1, 8}) {
    // One segment across the whole palace, from (224, 32) to (352, 160) for the upper one, so a
    // step or a gap where tiles meet shows up as a mismatch.
    expected.Diagonal(centre(4), centre(top), centre(6), centre(top + 2));
    expected.Diagonal(centre(6), centre(top), centre(4), centre(top + 2));
  }
  struct Point {
    int file, rank;
  };
  // The four cannon points and the ten soldier points.
  const Point marked[] = {{2, 3}, {8, 3}, {2, 8}, {8, 8}, {1, 4}, {3, 4}, {5, 4},
                          {7, 4}, {9, 4}, {1, 7}, {3, 7}, {5, 7}, {7, 7}, {9, 7}};
  for (const Point p : marked) {
    for (const bool lower : {false, true}) {
      // No half of a mark sticks out beyond the border.
      if (p.file != 1) expected.Mark(Origin(p.file), Origin(p.rank), false, lower);
      if (p.file != 9) expected.Mark(Origin(p.file), Origin(p.rank), true, lower);
    }
  }
  EXPECT_EQ(expected.Mismatches(AssembledBoard()), QString());
}

TEST(Board, OnlyTheBordersCrossTheRiver) {
  const QImage board = AssembledBoard();
  // Between the lines of rank 5 and rank 6.
  for (int y = Origin(5) + kThin.hi + 1; y < Origin(6) + kThin.lo; ++y) {
    for (int x = 0; x < board.width(); ++x) {
      // The rows checked are 290 to 349, which cover the lower part of the rank 5 tiles and the
      // upper part of those of rank 6; a thin file left in either would show.
      const bool border = (x >= Origin(1) + kThick.lo && x <= Origin(1) + kThick.hi) ||
                          (x >= Origin(9) + kThick.lo && x <= Origin(9) + kThick.hi);
      EXPECT_EQ(board.pixel(x, y), border ? kRed : kWhite) << x << ", " << y;
    }
  }
}

TEST(Board, PalaceDiagonalsCrossAtThePalaceCentres) {
  const QImage board = AssembledBoard();
  for (const int middle : {2, 9}) {
    // Walk both diagonals from one palace corner to the other, through (5, middle).
    const int x0 = Origin(4) + kSize / 2, y0 = Origin(middle - 1) + kSize / 2;
    // The 128 steps cover columns 224 to 351. The rising walk starts at 351 and goes back to 224,
    // so that both pass the middle of the palace between steps 63 and 64.
    for (int t = 0; t < 2 * kSize; ++t) {
      EXPECT_EQ(board.pixel(x0 + t, y0 + t), kRed) << "falling, step " << t << " rank " << middle;
      EXPECT_EQ(board.pixel(x0 + 2 * kSize - 1 - t, y0 + t), kRed)
          << "rising, step " << t << " rank " << middle;
    }
  }
}

TEST(ProgramIcon, HasEverySizeWithTheGeneralOnAYellowDisc) {
  const QIcon icon = sorveta::ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  for (const int size : {32, 48, 64, 128, 256}) {
    // The size has to be in the icon itself, since a pixmap could otherwise be scaled from another
    // one.
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    const QImage image =
        icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    // Stops the test here, as the reads below would go outside a smaller image.
    ASSERT_EQ(image.size(), QSize(size, size));
    // The icon's corners are transparent, unlike the white or lime corners of the pieces.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
    EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0) << size;
    EXPECT_EQ(image.pixel(size / 2, 0), kBlack) << "touches the top at " << size;
    int red = 0, yellow = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Counts pure, opaque red only. Pixels of mixed colour do not count, so the limits below
        // are shares well under the whole disc: at size 32, more than 51 red and more than 341
        // yellow.
        red += image.pixel(x, y) == kRed;
        yellow += image.pixel(x, y) == kYellow;
      }
    }
    EXPECT_GT(red, size * size / 20) << size;
    EXPECT_GT(yellow, size * size / 3) << size;
  }
}

}  // namespace
