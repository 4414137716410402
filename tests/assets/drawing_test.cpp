#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "assets/board_drawing.h"
#include "assets/drawing_cache.h"
#include "assets/pictures.h"

namespace {

using sorveta::BoardDrawing;
using sorveta::Sampling;

TEST(BoardDrawing, DrawsTheCommittedPicturesAndIconAt64) {
  const BoardDrawing drawing;
  ASSERT_TRUE(drawing.isValid()) << "IPA Gothic is missing";
  for (int n = 1; n <= 51; ++n) {
    const QImage drawn = drawing.Draw(n, 64, Sampling::kTemplate);
    ASSERT_EQ(drawn.format(), QImage::Format_Indexed8) << "Image" << n;
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32), sorveta::TemplatePicture(n))
        << "Image" << n;
  }
  const QIcon icon = sorveta::ProgramIcon();
  for (int size : {32, 48, 64, 128, 256}) {
    EXPECT_EQ(drawing.DrawIcon(size).convertToFormat(QImage::Format_ARGB32),
              icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32))
        << size;
  }
  for (int n : {0, 52}) EXPECT_TRUE(drawing.Draw(n, 64, Sampling::kSmooth).isNull()) << n;
}

// The ink of a piece inside its face: how much of each pixel it covers, weighed.
struct Ink {
  double amount = 0, x = 0, y = 0;
};

Ink InkOf(const QImage& piece) {
  Ink ink;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Inside the face only red or navy ink and yellow meet; both inks lack green.
      if (std::hypot(x + 0.5 - 32, y + 0.5 - 32) > 28.5) continue;
      const double w = 1.0 - qGreen(piece.pixel(x, y)) / 255.0;
      ink.amount += w;
      ink.x += w * x;
      ink.y += w * y;
    }
  }
  ink.x /= ink.amount;
  ink.y /= ink.amount;
  return ink;
}

bool IsPiece(int n) { return n <= 14 || n >= 38; }

// Smooth drawing mixes colours only along the edges of the very shapes the template shows:
// wherever it shows a pure palette colour, the template has that colour too. The characters
// are placed to the fraction of a pixel rather than to whole pixels, so of them only their
// weight and their place are compared.
TEST(BoardDrawing, SmoothDrawingAt64KeepsTheTemplateDesign) {
  const BoardDrawing drawing;
  const QSet<QRgb> palette = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(255, 255, 0),
                              qRgb(0, 0, 0),       qRgb(0, 0, 128), qRgb(0, 255, 0)};
  for (int n = 1; n <= 51; ++n) {
    const QImage smooth = drawing.Draw(n, 64, Sampling::kSmooth);
    const QImage plain = sorveta::TemplatePicture(n);
    ASSERT_EQ(smooth.size(), QSize(64, 64)) << "Image" << n;
    const bool black = (n >= 8 && n <= 14) || n >= 45;
    const QRgb ink = !IsPiece(n) ? 0u : black ? qRgb(0, 0, 128) : qRgb(255, 0, 0);
    int mixed = 0, differing = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const QRgb c = smooth.pixel(x, y), t = plain.pixel(x, y);
        if (!palette.contains(c)) {
          ++mixed;
        } else if (c != t && (!IsPiece(n) || (c != ink && t != ink))) {
          ++differing;
        }
      }
    }
    EXPECT_EQ(differing, 0) << "Image" << n;
    // Only edges mix: a thin share of the picture.
    EXPECT_LT(mixed, 64 * 64 / 4) << "Image" << n;
    if (!IsPiece(n)) continue;
    const Ink drawn = InkOf(smooth), committed = InkOf(plain);
    // Whole pixels give thin strokes a little more weight.
    EXPECT_NEAR(drawn.amount, committed.amount, committed.amount * 0.08) << "Image" << n;
    EXPECT_NEAR(drawn.x, committed.x, 0.75) << "Image" << n;
    EXPECT_NEAR(drawn.y, committed.y, 0.75) << "Image" << n;
  }
}

struct Screen {
  int cell;
  double ratio;
  int device() const { return qRound(cell * ratio); }
};

void PrintTo(const Screen& s, std::ostream* out) {
  *out << s.cell << " px at ratio " << s.ratio << " (" << s.device() << " device px)";
}

std::vector<Screen> Screens() {
  std::vector<Screen> screens;
  for (int cell : {27, 48, 81, 160}) {
    for (double ratio : {1.0, 1.5, 2.0, 3.0}) screens.push_back({cell, ratio});
  }
  return screens;
}

class SmoothPiece : public ::testing::TestWithParam<Screen> {};

// How much of a pixel the disc covers, on a red piece: the face, the outline and the red ink
// have no blue, the white corners all of it.
double DiscCover(const QImage& piece, int x, int y) {
  return 1.0 - qBlue(piece.pixel(x, y)) / 255.0;
}

// How far, at worst, a row of the upper left of the circle, where its edge runs between 30 and
// 60 degrees, holds more or less of the disc than the true circle puts there.
double WorstRowOfCircle(const QImage& piece) {
  const int s = piece.width();
  const double c = s / 2.0, r = s / 2.0;
  const int window = static_cast<int>(0.35 * s);  // well inside the disc on these rows
  double worst = 0;
  for (int y = 0; y < s; ++y) {
    const double rise = c - (y + 0.5);  // height of the row's middle above the centre
    if (rise < r * std::sin(qDegreesToRadians(30.0)) ||
        rise > r * std::sin(qDegreesToRadians(60.0)))
      continue;
    double expected = 0;
    constexpr int kSteps = 400;
    for (int i = 0; i < kSteps; ++i) {
      const double t = y + (i + 0.5) / kSteps - c;
      const double edge = c - std::sqrt(std::max(0.0, r * r - t * t));
      expected += std::clamp(window - edge, 0.0, double(window)) / kSteps;
    }
    double measured = 0;
    for (int x = 0; x < window; ++x) measured += DiscCover(piece, x, y);
    worst = std::max(worst, std::abs(measured - expected));
  }
  return worst;
}

// A staircase of whole pixels misses the circle by up to half a pixel in a row; the smooth edge
// stays within a quarter of one
// (at most 0.17 at the sizes below, against 0.38 to 0.5 for whole pixels).
TEST_P(SmoothPiece, OutlineFollowsTheTrueCircle) {
  const int s = GetParam().device();
  const BoardDrawing drawing;
  const QImage piece = drawing.Draw(1, s, Sampling::kSmooth);
  ASSERT_EQ(piece.size(), QSize(s, s));
  EXPECT_LT(WorstRowOfCircle(piece), 0.25);
}

// From outside to the outline, a ray crosses at most two pixels of mixed colour: the edge is
// one device pixel wide, not blurred.
TEST_P(SmoothPiece, EdgeIsAboutOnePixelWide) {
  const int s = GetParam().device();
  const QImage piece = BoardDrawing().Draw(1, s, Sampling::kSmooth);
  const double c = s / 2.0;
  int mixedSeen = 0;
  for (int degrees = 0; degrees < 360; degrees += 7) {
    const double a = qDegreesToRadians(double(degrees));
    QSet<QPoint> mixed;
    for (double d = c; d > c * 0.8; d -= 0.1) {
      const int x = static_cast<int>(std::floor(c + d * std::cos(a)));
      const int y = static_cast<int>(std::floor(c - d * std::sin(a)));
      if (x < 0 || y < 0 || x >= s || y >= s) continue;
      const double cover = DiscCover(piece, x, y);
      if (cover > 0.03 && cover < 0.97) mixed.insert(QPoint(x, y));
    }
    EXPECT_LE(mixed.size(), 2) << degrees << " degrees";
    mixedSeen += mixed.size();
  }
  EXPECT_GT(mixedSeen, 0) << "no antialiasing at all";
}

// The black ring is 2.5 pixels of 64 at every size: measured across it where it crosses the
// middle row and the middle column.
TEST_P(SmoothPiece, OutlineKeepsItsProportion) {
  const int s = GetParam().device();
  const QImage piece = BoardDrawing().Draw(1, s, Sampling::kSmooth);
  const int mid = s / 2, reach = s / 6;
  auto dark = [&](int x, int y) { return 1.0 - qGreen(piece.pixel(x, y)) / 255.0; };
  double left = 0, right = 0, top = 0, bottom = 0;
  for (int i = 0; i < reach; ++i) {
    left += dark(i, mid);
    right += dark(s - 1 - i, mid);
    top += dark(mid, i);
    bottom += dark(mid, s - 1 - i);
  }
  for (double width : {left, right, top, bottom}) EXPECT_NEAR(width, 2.5 * s / 64, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Screens, SmoothPiece, ::testing::ValuesIn(Screens()));

constexpr int kTileOfPoint[10][9] = {
    {16, 20, 20, 30, 20, 31, 20, 20, 17}, {22, 15, 15, 15, 26, 15, 15, 15, 23},
    {22, 27, 15, 32, 15, 33, 15, 27, 23}, {28, 15, 27, 15, 27, 15, 27, 15, 29},
    {22, 24, 24, 24, 24, 24, 24, 24, 23}, {22, 25, 25, 25, 25, 25, 25, 25, 23},
    {28, 15, 27, 15, 27, 15, 27, 15, 29}, {22, 27, 15, 34, 15, 35, 15, 27, 23},
    {22, 15, 15, 15, 26, 15, 15, 15, 23}, {18, 21, 21, 36, 21, 37, 21, 21, 19}};

bool AllEmpty(int, int) { return true; }

TEST(PalaceDiagonalCorners, NamesTheCornersTheDiagonalsCrossBesideTheirEnds) {
  using namespace sorveta;
  struct Case {
    int file, rank, corners;
  };
  const Case allEmpty[] = {
      {5, 1, kLowerLeftCorner | kLowerRightCorner},
      {4, 2, kUpperRightCorner | kLowerRightCorner},
      {6, 2, kUpperLeftCorner | kLowerLeftCorner},
      {5, 3, kUpperLeftCorner | kUpperRightCorner},
      {5, 10, kUpperLeftCorner | kUpperRightCorner},
      {4, 9, kUpperRightCorner | kLowerRightCorner},
      {6, 9, kUpperLeftCorner | kLowerLeftCorner},
      {5, 8, kLowerLeftCorner | kLowerRightCorner},
      {5, 2, 0},
      {4, 1, 0},
      {6, 3, 0},
      {5, 9, 0},
      {4, 4, 0},
      {1, 1, 0},
      {3, 2, 0},
  };
  for (const Case& c : allEmpty) {
    EXPECT_EQ(PalaceDiagonalCorners(c.file, c.rank, AllEmpty), c.corners)
        << c.file << ", " << c.rank;
  }
  // A piece on an end stops its diagonal there.
  auto advisorAt41 = [](int f, int r) { return !(f == 4 && r == 1); };
  EXPECT_EQ(PalaceDiagonalCorners(5, 1, advisorAt41), kLowerRightCorner);
  EXPECT_EQ(PalaceDiagonalCorners(4, 2, advisorAt41), kLowerRightCorner);
  auto generalAt52 = [](int f, int r) { return !(f == 5 && r == 2); };
  for (const auto& [f, r] : {std::pair{5, 1}, {4, 2}, {6, 2}, {5, 3}})
    EXPECT_EQ(PalaceDiagonalCorners(f, r, generalAt52), 0) << f << ", " << r;
}

// The empty palace whose top rank is `top`, files 4..6, drawn point by point as on the screen.
QImage Palace(const BoardDrawing& drawing, int s, int top, bool continued) {
  QImage palace(3 * s, 3 * s, QImage::Format_RGB32);
  for (int rank = top; rank < top + 3; ++rank) {
    for (int file = 4; file <= 6; ++file) {
      const int corners = continued ? sorveta::PalaceDiagonalCorners(file, rank, AllEmpty) : 0;
      const QImage tile =
          drawing.Draw(kTileOfPoint[rank - 1][file - 1], s, Sampling::kSmooth, corners);
      for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
          palace.setPixel((file - 4) * s + x, (rank - top) * s + y, tile.pixel(x, y));
        }
      }
    }
  }
  return palace;
}

// The largest gap, over the rows clear of the straight lines, between how much red one row of
// a diagonal holds and what a stroke of even width holds.
double WorstRowOfDiagonals(const QImage& palace, int s) {
  const double width = 4.0 * s / 64, across = width * std::sqrt(2.0);
  double worst = 0;
  for (int y = 0; y < 3 * s; ++y) {
    const double middle = y + 0.5;
    if (middle < 0.5 * s || middle > 2.5 * s) continue;
    bool nearLine = false;
    for (int k = 0; k < 3; ++k) nearLine |= std::abs(middle - (k + 0.5) * s) < 4 * width + 2;
    if (nearLine) continue;
    for (const double centre : {middle, 3.0 * s - middle}) {
      double red = 0;
      for (int x = static_cast<int>(centre - 3 * width); x <= centre + 3 * width; ++x) {
        red += 1.0 - qGreen(palace.pixel(x, y)) / 255.0;
      }
      worst = std::max(worst, std::abs(red - across));
    }
  }
  return worst;
}

// Where four pictures meet halfway along a diagonal, the stroke keeps its width: no gap and no
// notch. Drawn without the continuation into the side pictures, the same measure finds one.
TEST(PalaceDiagonals, KeepTheirWidthWherePicturesMeet) {
  const BoardDrawing drawing;
  for (int s : {27, 40, 48, 64, 81, 121, 160, 243}) {
    for (int top : {1, 8}) {
      EXPECT_LT(WorstRowOfDiagonals(Palace(drawing, s, top, true), s), 0.15)
          << s << " px, palace from rank " << top;
    }
  }
  EXPECT_GT(WorstRowOfDiagonals(Palace(drawing, 64, 1, false), 64), 1.0);
}

TEST(BoardDrawingCache, DrawsEachPictureOncePerDeviceSize) {
  sorveta::BoardDrawingCache cache;
  const QImage first = cache.Picture(5, 48, 1.5);
  EXPECT_EQ(first.size(), QSize(72, 72));
  EXPECT_EQ(first.devicePixelRatio(), 1.5);
  EXPECT_EQ(first.deviceIndependentSize(), QSizeF(48, 48));
  EXPECT_EQ(cache.Picture(5, 48, 1.5).cacheKey(), first.cacheKey());
  EXPECT_EQ(first, BoardDrawing().Draw(5, 72, Sampling::kSmooth));

  const QImage corner = cache.Picture(15, 48, 1.5, sorveta::kUpperLeftCorner);
  EXPECT_NE(corner, cache.Picture(15, 48, 1.5));
  EXPECT_EQ(cache.Picture(15, 48, 1.5, sorveta::kUpperLeftCorner).cacheKey(), corner.cacheKey());

  // A resize draws anew, at the new size.
  const QImage larger = cache.Picture(5, 81, 2.0);
  EXPECT_EQ(larger.size(), QSize(162, 162));
  EXPECT_NE(cache.Picture(5, 48, 1.5).cacheKey(), first.cacheKey());

  EXPECT_TRUE(cache.Picture(0, 48, 1.0).isNull());
  EXPECT_TRUE(cache.Picture(5, 0, 1.0).isNull());
}

TEST(BoardDrawingCache, WithoutTheFontScalesTheTemplates) {
  sorveta::BoardDrawingCache cache(QStringLiteral("/nonexistent/font.ttf"));
  const QImage picture = cache.Picture(1, 40, 2.0);
  ASSERT_EQ(picture.size(), QSize(80, 80));
  EXPECT_EQ(picture.devicePixelRatio(), 2.0);
  EXPECT_EQ(picture.pixel(40, 1), qRgb(0, 0, 0)) << "the outline at the top";
}

}  // namespace
