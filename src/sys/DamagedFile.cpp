#include "sys/DamagedFile.h"

#include <QFile>

#include <cstdio>

namespace q905 {

bool KeepDamagedCopy(const QString& path) {
  const QByteArray from = QFile::encodeName(path);
  const QByteArray to = QFile::encodeName(path + QStringLiteral(".damaged"));
  // rename() replaces the older copy in one step.
  return std::rename(from.constData(), to.constData()) == 0;
}

}  // namespace q905
