#pragma once

#include <QString>

namespace sorveta {

// The full path of a file the program names (a sound, the help document), looked up beside the
// executable and in the installed data folder; empty when it is in neither.
QString DataFilePath(const QString& fileName);

}  // namespace sorveta
