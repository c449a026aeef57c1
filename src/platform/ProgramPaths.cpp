/*
 * Works out from one process's /proc entry the paths its program can be known by. ReadProcessFacts
 * gathers the raw strings, and ProgramCandidates turns them into a list, converting between Linux
 * and Windows paths with the prefix from WinePrefixOf. IsWineLoader steers both: a native program
 * needs only its exe link, while for a Wine loader the command line names the real program. No
 * state is kept between calls, but converting a drive path may look up the prefix's dosdevices
 * links on disk.
 */
#include "platform/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace q905 {
namespace {

constexpr qint64 kCommandLineLimit = 64 * 1024;
constexpr qint64 kEnvironmentLimit = 256 * 1024;

// An unreadable file gives an empty list, just as an empty one does. Only the final zero byte is
// dropped, so two zero-terminated arguments give two entries and no empty third, while empty
// arguments in the middle stay. Data past the limit is cut off, so the last entry may then be
// incomplete.
QList<QByteArray> ReadZeroSeparated(const QString& path, qint64 limit) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray data = file.read(limit);
  if (data.endsWith('\0')) data.chop(1);
  if (data.isEmpty()) return {};
  return data.split('\0');
}

bool IsDriveLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

bool IsWineLoader(const QString& exe) {
  // Only the file name counts, so a loader in any folder matches.
  const QString name = QFileInfo(exe).fileName();
  static const QStringList loaders = {QStringLiteral("wine"), QStringLiteral("wine64"),
                                      QStringLiteral("wine-preloader"), QStringLiteral("wine64-preloader")};
  return loaders.contains(name);
}

QString WineProgramArgument(const QStringList& arguments) {
  for (const QString& argument : arguments)
    if (argument.size() > 4 && argument.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) return argument;
  return {};
}

QString WinePrefixOf(const ProcessFacts& facts, const QString& fallbackHome) {
  if (!facts.winePrefix.isEmpty()) return facts.winePrefix;
  const QString home = facts.home.isEmpty() ? fallbackHome : facts.home;
  return home.isEmpty() ? QString() : QDir::cleanPath(home + QLatin1String("/.wine"));
}

QString WindowsPathToLinux(const QString& windowsPath, const QString& prefix) {
  // The slash after the colon is required: "C:foo.exe" is relative to the drive's current folder
  // and gives an empty result.
  if (windowsPath.size() < 3 || !IsDriveLetter(windowsPath[0]) || windowsPath[1] != u':') return {};
  if (windowsPath[2] != u'\\' && windowsPath[2] != u'/') return {};
  QString rest = windowsPath.mid(3);
  rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QChar drive = windowsPath[0].toLower();
  if (drive == u'z') return QDir::cleanPath(QLatin1Char('/') + rest);
  if (prefix.isEmpty()) return {};
  const QString devices = prefix + QLatin1String("/dosdevices");
  const QString link = devices + QLatin1Char('/') + drive + QLatin1Char(':');
  // The target comes back absolute even for a relative link. With prefix /home/u/.wine and
  // "C:\Games\foo.exe", rest is "Games/foo.exe" and the result is
  // /home/u/.wine/drive_c/Games/foo.exe when c: links to "../drive_c".
  QString target = QFile::symLinkTarget(link);
  if (target.isEmpty()) return {};
  return QDir::cleanPath(target + QLatin1Char('/') + rest);
}

QString LinuxPathToWindows(const QString& linuxPath, const QString& prefix) {
  const QString path = QDir::cleanPath(linuxPath);
  QString drive;
  QString rest = path;
  if (!prefix.isEmpty()) {
    qsizetype longest = -1;
    // Z is left out because it is the fallback below. When one drive's folder lies inside
    // another's, the longest root wins, as it gives the shortest Windows path.
    for (char letter = 'a'; letter < 'z'; ++letter) {
      const QString root = QFileInfo(prefix + QStringLiteral("/dosdevices/") + QLatin1Char(letter) + QLatin1Char(':'))
                               .canonicalFilePath();
      if (root.isEmpty() || root == QLatin1String("/") || root.size() <= longest) continue;
      if (!path.startsWith(root + QLatin1Char('/'))) continue;
      longest = root.size();
      drive = QChar::fromLatin1(letter).toUpper();
      // The slash after the root stays in rest, so it becomes the backslash after the colon:
      // "/Games/foo.exe" ends as "C:\Games\foo.exe".
      rest = path.mid(root.size());
    }
  }
  if (drive.isEmpty()) drive = QStringLiteral("Z");
  return drive + QLatin1Char(':') + QString(rest).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QStringList ProgramCandidates(const ProcessFacts& facts, const QString& fallbackHome) {
  QStringList candidates;
  // Failed conversions arrive here as empty strings and are dropped by the size test, so callers
  // need not check them. Of two paths differing only in case, the first is kept.
  auto add = [&candidates](const QString& path) {
    if (path.size() >= 2 && !candidates.contains(path, Qt::CaseInsensitive)) candidates << path;
  };
  add(facts.exe);
  if (!IsWineLoader(facts.exe)) return candidates;
  const QString program = WineProgramArgument(facts.arguments);
  if (program.isEmpty()) return candidates;
  if (program.startsWith(QLatin1Char('/'))) {
    // Started as "wine /home/u/foo.exe": the Windows side sees it on Z:.
    add(QDir::cleanPath(program));
    add(QLatin1String("Z:") + QDir::cleanPath(program).replace(QLatin1Char('/'), QLatin1Char('\\')));
    return candidates;
  }
  const bool drivePath = program.size() >= 3 && IsDriveLetter(program[0]) && program[1] == u':';
  const bool networkPath = program.startsWith(QLatin1String("\\\\"));
  if (!drivePath && !networkPath) {
    // Named relative to the folder it was started in.
    if (facts.cwd.isEmpty()) return candidates;
    const QString linuxPath =
        QDir::cleanPath(facts.cwd + QLatin1Char('/') + QString(program).replace(QLatin1Char('\\'), QLatin1Char('/')));
    add(linuxPath);
    add(LinuxPathToWindows(linuxPath, WinePrefixOf(facts, fallbackHome)));
    return candidates;
  }
  // A network path is added only as written, since WindowsPathToLinux returns nothing for it.
  add(program);
  add(WindowsPathToLinux(program, WinePrefixOf(facts, fallbackHome)));
  return candidates;
}

std::optional<ProcessFacts> ReadProcessFacts(pid_t pid, const QString& procRoot) {
  if (pid <= 0) return std::nullopt;
  const QString base = procRoot + QLatin1Char('/') + QString::number(pid) + QLatin1Char('/');
  ProcessFacts facts;
  facts.exe = QFile::symLinkTarget(base + QLatin1String("exe"));
  if (facts.exe.size() < 2) return std::nullopt;
  // ProgramCandidates looks at nothing but exe for a native program, so the other reads are spared
  // and those fields stay empty.
  if (!IsWineLoader(facts.exe)) return facts;
  facts.cwd = QFile::symLinkTarget(base + QLatin1String("cwd"));
  for (const QByteArray& argument : ReadZeroSeparated(base + QLatin1String("cmdline"), kCommandLineLimit))
    facts.arguments << QString::fromLocal8Bit(argument);
  for (const QByteArray& entry : ReadZeroSeparated(base + QLatin1String("environ"), kEnvironmentLimit)) {
    if (entry.startsWith("WINEPREFIX="))
      facts.winePrefix = QString::fromLocal8Bit(entry.mid(11));
    else if (entry.startsWith("HOME="))
      facts.home = QString::fromLocal8Bit(entry.mid(5));
  }
  return facts;
}

}  // namespace q905
