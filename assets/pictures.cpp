/*
 * Loads the board pictures and the program icon from Qt resources, the pictures once and the icon
 * anew on each call.
 */
#include "assets/pictures.h"

#include <QString>
#include <array>

namespace sorveta {

QImage TemplatePicture(int n) {
  // Decoded once, in a form that draws without further conversion.
  static const std::array<QImage, 52> pictures = [] {
    // Slot 0 stays null so that picture numbers index directly.
    std::array<QImage, 52> loaded;
    for (int i = 1; i <= 51; ++i) {
      loaded[i] = QImage(QStringLiteral(":/sorveta/pictures/image%1.png").arg(i))
                      .convertToFormat(QImage::Format_RGB32);
    }
    return loaded;
  }();
  // Even an n out of range has decoded all 51 by here.
  if (n < 1 || n > 51) return QImage();
  return pictures[n];
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/sorveta/icon/sorveta_%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace sorveta
