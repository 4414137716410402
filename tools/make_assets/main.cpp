// Draws the 51 board pictures, the program icon and the README's board image.
// Usage: make_assets <repository root> [--font <file>]
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "assets/board_drawing.h"

namespace {

// Loads one font into a BoardDrawing, draws the numbered pictures and the icon sizes from it, and
// writes them as PNG files below the given repository root. The pictures are also kept in memory,
// because BoardPicture puts the start position together from their palette indices. Whatever fails
// goes through Fail, which ends the program with status 1, so files saved before that point stay
// on disk.
constexpr int kPicture = 64;

[[noreturn]] void Fail(const QString& message) {
  std::fprintf(stderr, "make_assets: %s\n", qPrintable(message));
  std::exit(1);
}

void Save(const QImage& image, const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (!image.save(path, "PNG")) Fail("cannot write " + path);
}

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

// Picture numbers run on without the gap between the two sides' codes: 1..7 stay as they are and
// 11..17 become 8..14, so 11 gives 8. Code 0, an empty point, must be handled by the caller.
int PictureOfCode(int code) { return code <= 7 ? code : code - 3; }

QImage BoardPicture(const std::array<QImage, 52>& pictures) {
  QImage board(9 * kPicture, 10 * kPicture, QImage::Format_Indexed8);
  board.setColorTable(pictures[1].colorTable());
  for (int rank = 0; rank < 10; ++rank) {
    for (int file = 0; file < 9; ++file) {
      const int code = kStart[rank][file];
      const int n = code == 0 ? kTileOfPoint[rank][file] : PictureOfCode(code);
      const QImage& picture = pictures[n];
      for (int y = 0; y < kPicture; ++y) {
        for (int x = 0; x < kPicture; ++x) {
          // Copies raw palette indices, not colours, so the result is right only while every
          // picture is indexed and uses the colour table of picture 1.
          board.setPixel(file * kPicture + x, rank * kPicture + y, picture.pixelIndex(x, y));
        }
      }
    }
  }
  return board;
}

}  // namespace

int main(int argc, char** argv) {
  // Lets the tool run without a display. Qt reads the variable when the application object is
  // built, so it has to be set first; a value already set wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString fontFile = sorveta::BoardDrawing::DefaultFontFile();
  if (const qsizetype i = args.indexOf(QStringLiteral("--font")); i >= 0 && i + 1 < args.size()) {
    fontFile = args[i + 1];
    args.remove(i, 2);
  }
  if (args.size() != 1) Fail("usage: make_assets <repository root> [--font <file>]");
  const QDir root(args[0]);
  // Save creates missing folders, so without this check a mistyped root would quietly grow a new
  // tree.
  if (!root.exists(QStringLiteral("assets"))) Fail("no assets folder in " + root.absolutePath());

  const sorveta::BoardDrawing drawing(fontFile);
  if (!drawing.isValid()) Fail("cannot load the font " + fontFile);

  // Indexed by picture number, 1 to 51; slot 0 stays a null image.
  std::array<QImage, 52> pictures;
  for (int n = 1; n <= 51; ++n) {
    pictures[n] = drawing.Draw(n, kPicture, sorveta::Sampling::kTemplate);
    // A character the font lacks, or one too large for its disc.
    if (pictures[n].isNull()) Fail(QStringLiteral("cannot draw Image%1").arg(n));
    Save(pictures[n], root.filePath(QStringLiteral("assets/pictures/image%1.png").arg(n)));
  }
  for (int size : {32, 48, 64, 128, 256}) {
    const QImage icon = drawing.DrawIcon(size);
    if (icon.isNull()) Fail(QStringLiteral("cannot draw the icon at %1").arg(size));
    Save(icon, root.filePath(QStringLiteral("assets/icon/sorveta_%1.png").arg(size)));
  }
  Save(BoardPicture(pictures), root.filePath(QStringLiteral("docs/board-64.png")));
  return 0;
}
