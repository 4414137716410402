#include "platform/data_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef SORVETA_DATA_DIR_FROM_BIN
#define SORVETA_DATA_DIR_FROM_BIN "../share/sorveta"
#endif

namespace sorveta {

QString DataFilePath(const QString& fileName) {
  const QDir bin(QCoreApplication::applicationDirPath());
  for (const QString& dir : {QStringLiteral("."), QStringLiteral(SORVETA_DATA_DIR_FROM_BIN)}) {
    const QFileInfo candidate(bin.filePath(dir + QLatin1Char('/') + fileName));
    if (candidate.isFile()) return candidate.canonicalFilePath();
  }
  return {};
}

}  // namespace sorveta
