#pragma once

#include <QImage>
#include <QRawFont>
#include <QString>
#include <functional>

namespace sorveta {

// How a drawing turns shapes into pixels.
enum class Sampling {
  // One palette colour per pixel, chosen at the pixel's centre: the committed 64 x 64 pictures.
  kTemplate,
  // Each pixel mixes the colours by how much of it they cover: for the screen, at any size.
  kSmooth,
};

// Bits naming the corners of a picture.
enum PictureCorner : int {
  kUpperLeftCorner = 1,
  kUpperRightCorner = 2,
  kLowerLeftCorner = 4,
  kLowerRightCorner = 8,
};

// The one drawing of the 51 board pictures and of the program icon, at any pixel size: the
// geometry of a 64-pixel picture scaled, the same palette, the characters from IPA Gothic.
class BoardDrawing {
 public:
  static QString DefaultFontFile();

  explicit BoardDrawing(const QString& fontFile = DefaultFontFile());
  // False when the font could not be read; nothing can be drawn then.
  bool isValid() const { return font_.isValid(); }

  // Picture n (1..51), size x size pixels. `corners` adds the palace diagonals that pass
  // through those corners of the picture without passing through its centre (see
  // PalaceDiagonalCorners). kTemplate gives indexed colour on the 16-colour palette; kSmooth
  // gives Format_RGB32. A null image for n out of range, size below 8, no font, or, when
  // sampling as a template, a character that would touch its disc's outline.
  QImage Draw(int n, int size, Sampling sampling, int corners = 0) const;

  // The program icon: the red general on a yellow disc, corners transparent, indexed colour.
  QImage DrawIcon(int size) const;

 private:
  QRawFont font_;
};

// The corners of point (file, rank) that a palace diagonal crosses on its way between two
// neighbouring points, as PictureCorner bits. A diagonal counts only while both of its ends
// show their empty-point tiles; showsTile(file, rank) tells whether a point does.
int PalaceDiagonalCorners(int file, int rank,
                          const std::function<bool(int file, int rank)>& showsTile);

}  // namespace sorveta
