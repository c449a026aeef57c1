#include "sys/DamagedFile.h"

#include <QFile>

#include <cstdio>
#include <sys/stat.h>

namespace q905 {

bool KeepDamagedCopy(const QString& path) {
  const QByteArray from = QFile::encodeName(path);
  const QByteArray to = QFile::encodeName(path + QStringLiteral(".damaged"));
  // A node, FIFO or folder in the file's place is not a damaged file of
  // ours: it stays where it is, and the write after it refuses it.
  struct stat info {};
  if (::stat(from.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // rename() replaces the older copy in one step.
  return std::rename(from.constData(), to.constData()) == 0;
}

}  // namespace q905
