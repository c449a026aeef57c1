/*
 * Sorts a path into one of three kinds and starts it by that kind, as a detached process or
 * through the desktop's handler.
 */
#include "app/ProgramLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace q905 {

LaunchKind LaunchKindOf(const QString& path) {
  if (path.isEmpty()) return LaunchKind::None;
  const QFileInfo info(path);
  // Folders usually carry the execute bit too; without the isFile test they would be run instead
  // of opened.
  if (info.isFile() && info.isExecutable()) return LaunchKind::Executable;
  return LaunchKind::Open;
}

QUrl UrlToOpen(const QString& path) { return QUrl::fromUserInput(path, QDir::currentPath()); }

bool DesktopLauncher::Launch(const QString& path) {
  switch (LaunchKindOf(path)) {
    case LaunchKind::None: return false;
    case LaunchKind::Executable: return QProcess::startDetached(QFileInfo(path).absoluteFilePath(), {});
    case LaunchKind::Open: return QDesktopServices::openUrl(UrlToOpen(path));
  }
  return false;
}

}  // namespace q905
