/*
 * Manages the desktop entry that starts the program with the session. Writing, removing and
 * querying all take the file's place from AutostartFilePath, so they agree on one file. The
 * entry's text is built apart from the writing, and the test for a switched-off entry works on
 * plain bytes.
 */
#include "cli/Autostart.h"

#include "sys/AtomicFile.h"
#include "sys/Paths.h"
#include "sys/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace q905::cli {

QString AutostartFilePath() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative value is invalid by the base-directory rules.
  const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg)
                           ? WithTrailingSlash(xdg)
                           : WithTrailingSlash(QDir::homePath()) + QStringLiteral(".config/");
  return base + QStringLiteral("autostart/q905.desktop");
}

// The quoted form is escaped twice, for the Exec rules and then for the string value: a dollar
// sign becomes \$ and then \\$, and a single backslash ends up as four. A path with a space only
// gains the quotes, and one without reserved characters keeps its form apart from the doubled '%'.
QString DesktopExecArgument(const QString& path) {
  QString text = path;
  text.replace(QLatin1Char('%'), QStringLiteral("%%"));
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  if (std::none_of(text.begin(), text.end(), [](QChar c) { return reserved.contains(c); })) return text;
  QString quoted = QStringLiteral("\"");
  for (const QChar c : text) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  quoted += u'"';
  // Backslashes are unescaped once more when the value is read as a string.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return quoted;
}

QString AutostartEntry(const QString& program) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Q905 keyboard\n"
             "Comment=Keeps the Q905 keyboard's profiles and game switching running in the tray\n"
             "Exec=%1 Hide\n"
             "Icon=q905\n"
             "Terminal=false\n"
             "X-GNOME-Autostart-enabled=true\n")
      .arg(DesktopExecArgument(program));
}

bool EnableAutostart(const QString& program, QString& error) {
  const QString path = AutostartFilePath();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    error = QStringLiteral("the folder %1 cannot be created").arg(QFileInfo(path).absolutePath());
    return false;
  }
  QString why;
  if (!WriteFileAtomically(path, AutostartEntry(program).toUtf8(), &why)) {
    error = why;
    return false;
  }
  return true;
}

bool DisableAutostart(QString& error) {
  const QString path = AutostartFilePath();
  // exists() follows links and is false for a dangling one, so the link itself is asked for too;
  // otherwise it would be left behind.
  if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) return true;
  QFile file(path);
  if (file.remove()) return true;
  error = QStringLiteral("%1 could not be removed: %2").arg(path, file.errorString());
  return false;
}

bool AutostartEnabled() {
  // An entry that yields no bytes counts as not enabled.
  const std::optional<QByteArray> bytes = ReadRegularFile(AutostartFilePath(), 64 * 1024);
  return bytes && AutostartEntryEnabled(*bytes);
}

bool AutostartEntryEnabled(const QByteArray& entry) {
  // Trimming lets a line with a trailing carriage return match; the comparison is otherwise exact,
  // including case.
  for (const QByteArray& line : entry.split('\n'))
    if (line.trimmed() == "Hidden=true") return false;
  return true;
}

}  // namespace q905::cli
