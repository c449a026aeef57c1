#include "sys/ExportPath.h"

#include <QDir>
#include <QFileInfo>

namespace q905 {

ExportDestination ResolveExportDestination(const QString& path, const QString& configFolder) {
  ExportDestination result;
  if (path.isEmpty()) {
    result.error = QStringLiteral("no file name given");
    return result;
  }
  const QFileInfo given(path);
  QString target = given.absoluteFilePath();
  // A link is written at its target, so the target is what counts; one that
  // points nowhere could name a file the program creates later.
  if (given.isSymLink()) {
    if (!given.exists()) {
      result.error = QStringLiteral("%1 is a link to a file that does not exist").arg(path);
      return result;
    }
    target = given.canonicalFilePath();
  }
  const QFileInfo targetInfo(target);
  const QString folder = targetInfo.absolutePath();
  const QString realFolder = QFileInfo(folder).canonicalFilePath();
  if (realFolder.isEmpty() || !QFileInfo(realFolder).isDir()) {
    result.error = QStringLiteral("the folder %1 does not exist").arg(folder);
    return result;
  }
  if (targetInfo.isDir()) {
    result.error = QStringLiteral("%1 is a folder").arg(path);
    return result;
  }
  const QString realConfig = QFileInfo(configFolder).canonicalFilePath();
  if (!realConfig.isEmpty() && realFolder == realConfig) {
    result.error = QStringLiteral("%1 is in the configuration folder, where the program keeps its own files").arg(path);
    return result;
  }
  // The write itself goes to the given name: the atomic write applies its
  // own rule to a link it meets there.
  result.path = QDir::cleanPath(given.absoluteFilePath());
  return result;
}

}  // namespace q905
