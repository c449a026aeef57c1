#include "sys/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace q905 {
namespace {

QString& ConfigOverride() {
  static QString folder;
  return folder;
}

QString& SkinsOverride() {
  static QString folder;
  return folder;
}

}  // namespace

QString WithTrailingSlash(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
  return folder + u'/';
}

QString GetAppFolder() {
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  if (!exe.isEmpty()) return WithTrailingSlash(QFileInfo(exe).absolutePath());
  if (QCoreApplication::instance()) return WithTrailingSlash(QCoreApplication::applicationDirPath());
  return {};
}

QString GetSkinsFolder() {
  if (!SkinsOverride().isEmpty()) return SkinsOverride();
  const QString beside = GetAppFolder() + QStringLiteral("skins/");
  if (QFileInfo(beside).isDir()) return beside;
  return GetDataFolder() + QStringLiteral("skins/");
}

QString GetDataFolder() {
  const QString app = GetAppFolder();
  if (!app.isEmpty()) {
    const QString relative = QDir::cleanPath(app + QStringLiteral("../share/q905"));
    if (QFileInfo(relative).isDir()) return WithTrailingSlash(relative);
  }
  return WithTrailingSlash(QStringLiteral(Q905_INSTALLED_DATA_DIR));
}

QString GetTrayIconFolder() {
  const QString app = GetAppFolder();
  if (QFileInfo::exists(app + QStringLiteral("Icon.ico"))) return app;
  return GetDataFolder();
}

QString GetFirmwareFolder() { return GetDataFolder() + QStringLiteral("firmware/"); }

QString GetConfigPath() {
  if (!ConfigOverride().isEmpty()) return ConfigOverride();
  const QString portable = GetAppFolder() + QStringLiteral("config/");
  if (QFileInfo(portable).isDir()) return portable;
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Relative values are invalid by the base-directory rules and are ignored.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return WithTrailingSlash(xdg) + QStringLiteral("q905/");
  return WithTrailingSlash(QDir::homePath()) + QStringLiteral(".config/q905/");
}

bool SurvivesFileNameEncoding(const QByteArray& name) {
  return QFile::encodeName(QFile::decodeName(name)) == name;
}

QString ConfigPathEncodingProblem() {
  if (!ConfigOverride().isEmpty()) return {};
  const auto problem = [](const char* what, const QByteArray& name) {
    return QStringLiteral("%1 (%2) is not valid in the file names' encoding, so the configuration folder cannot be named")
        .arg(QLatin1String(what), QString::fromLatin1(name.toPercentEncoding("/")));
  };
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe);
  if (n > 0 && size_t(n) < sizeof exe && !SurvivesFileNameEncoding(QByteArray(exe, n)))
    return problem("the program's path", QByteArray(exe, n));
  const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
  if (xdg.startsWith('/')) return SurvivesFileNameEncoding(xdg) ? QString() : problem("XDG_CONFIG_HOME", xdg);
  const QByteArray home = qgetenv("HOME");
  return SurvivesFileNameEncoding(home) ? QString() : problem("HOME", home);
}

bool EnsureConfigFolder() {
  const QString folder = GetConfigPath();
  if (QFileInfo(folder).isDir()) return true;
  QString path = folder;
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(folder).isDir());
}

QString GetTempFolder() {
  QString tmp = QDir::tempPath();
  if (tmp.isEmpty() || tmp.size() > 260 || !QFileInfo(tmp).isDir()) return {};
  return WithTrailingSlash(tmp);
}

void SetConfigFolderOverride(const QString& folder) { ConfigOverride() = WithTrailingSlash(folder); }
void SetSkinsFolderOverride(const QString& folder) { SkinsOverride() = WithTrailingSlash(folder); }

}  // namespace q905
