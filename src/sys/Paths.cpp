#include "sys/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace q905 {
namespace {

// Empty means no override. Access is not locked, so a change must not run alongside a reader on
// another thread.
QString& ConfigOverride() {
  static QString folder;
  return folder;
}

QString& SkinsOverride() {
  static QString folder;
  return folder;
}

// $XDG_CONFIG_HOME/q905/, or ~/.config/q905/ without it.
QString XdgConfigFolder() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Relative values are invalid by the base-directory rules and are ignored.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return WithTrailingSlash(xdg) + QStringLiteral("q905/");
  return WithTrailingSlash(QDir::homePath()) + QStringLiteral(".config/q905/");
}

}  // namespace

QString WithTrailingSlash(const QString& folder) {
  // An empty text means no folder; adding a slash would turn it into the root folder.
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
  // With an empty app folder the candidate would start at the current directory.
  if (!app.isEmpty()) {
    // For /usr/bin/ this gives /usr/share/q905; cleanPath drops any closing slash, so it is added
    // again below.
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
  return XdgConfigFolder();
}

bool SurvivesFileNameEncoding(const QByteArray& name) { return QFile::encodeName(QFile::decodeName(name)) == name; }

QString ConfigPathEncodingProblem() {
  if (!ConfigOverride().isEmpty()) return {};
  const auto problem = [](const char* what, const QByteArray& name) {
    return QStringLiteral(
               "%1 (%2) is not valid in the file names' encoding, so the configuration folder cannot be named")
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

namespace {

QString WithoutTrailingSlash(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

// Makes folder private to the user, its parent having to exist; true when
// it is a folder afterwards, else why names the cause.
bool MakePrivateFolder(const QString& folder, QString* why) {
  const QByteArray name = QFile::encodeName(folder);
  if (::mkdir(name.constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(folder).isDir())) return true;
  const int failure = errno;
  if (why) {
    const QString parent = QFileInfo(folder).absolutePath();
    *why = failure == ENOENT ? QStringLiteral("the folder %1, in which it would be created, does not exist").arg(parent)
                             : QString::fromLocal8Bit(std::strerror(failure));
  }
  return false;
}

// The base folder $XDG_CONFIG_HOME (~/.config) when folder is the
// configuration folder inside it, else empty.
QString XdgConfigBase(const QString& folder) {
  const QString xdg = WithoutTrailingSlash(XdgConfigFolder());
  return QDir::cleanPath(folder) == QDir::cleanPath(xdg) ? QFileInfo(xdg).absolutePath() : QString();
}

}  // namespace

bool EnsureConfigFolder(QString* why) {
  const QString folder = WithoutTrailingSlash(GetConfigPath());
  if (QFileInfo(folder).isDir()) return true;
  // Only the configuration folder itself is made, never a chain, so a
  // mistyped --config path fails instead of growing folders. The one
  // exception is the base folder $XDG_CONFIG_HOME (~/.config) of a fresh
  // account, which the base-directory rules say to create, private too.
  const QString base = XdgConfigBase(folder);
  if (!base.isEmpty() && !QFileInfo(base).isDir() && !MakePrivateFolder(base, why)) return false;
  return MakePrivateFolder(folder, why);
}

QString GetTempFolder() {
  QString tmp = QDir::tempPath();
  if (tmp.isEmpty() || tmp.size() > 260 || !QFileInfo(tmp).isDir()) return {};
  return WithTrailingSlash(tmp);
}

void SetConfigFolderOverride(const QString& folder) { ConfigOverride() = WithTrailingSlash(folder); }
void SetSkinsFolderOverride(const QString& folder) { SkinsOverride() = WithTrailingSlash(folder); }

}  // namespace q905
