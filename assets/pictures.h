#pragma once

#include <QIcon>
#include <QImage>

namespace sorveta {

// Template picture n (`Image1`..`Image51`), 64 x 64; a null image for any other n.
QImage TemplatePicture(int n);

// The program icon in all its sizes.
QIcon ProgramIcon();

}  // namespace sorveta
