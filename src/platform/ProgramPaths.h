#pragma once
// What a running process's program is called, in every form a user may have
// bound to a profile: the native executable, and for a program running under
// Wine or Proton also its Windows path and that path's Linux form.

#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

namespace q905 {

// The facts read from /proc for one process.
struct ProcessFacts {
  QString exe;            // target of /proc/PID/exe
  QStringList arguments;  // /proc/PID/cmdline, split at the zero bytes
  QString winePrefix;     // WINEPREFIX from /proc/PID/environ, or empty
  QString home;           // HOME from /proc/PID/environ, or empty
  QString cwd;            // target of /proc/PID/cwd (Wine processes only), or empty
};

// True for the executables that load Windows programs (wine, wine64, their
// preloaders, and Proton's copies of them).
bool IsWineLoader(const QString& exe);

// The Windows program on a Wine process's command line: the first argument
// that names an ".exe" (case ignored), as written; empty when there is none.
QString WineProgramArgument(const QStringList& arguments);

// The prefix a Wine process runs in: its WINEPREFIX, else HOME/.wine, else
// the fallback home's .wine.
QString WinePrefixOf(const ProcessFacts& facts, const QString& fallbackHome);

// "C:\Games\foo.exe" -> the Linux path through the prefix: Z: is the root,
// other drives follow the prefix's dosdevices links ("c:" -> "../drive_c").
// Empty when the text is no drive path or the drive has no link.
QString WindowsPathToLinux(const QString& windowsPath, const QString& prefix);

// The Windows path of a Linux path inside the prefix: the drive whose link
// holds it ("C:\\Games\\foo.exe" for prefix/drive_c/Games/foo.exe), else Z:.
QString LinuxPathToWindows(const QString& linuxPath, const QString& prefix);

// Every form of the process's program that a bound path is compared with,
// without duplicates, the native executable first. A program named relative
// to the process's working folder ("wine bar.exe") is resolved against it.
QStringList ProgramCandidates(const ProcessFacts& facts, const QString& fallbackHome);

// Reads the facts of a process below procRoot ("/proc"); none when its
// executable cannot be read (gone, or another user's). Reads are bounded.
std::optional<ProcessFacts> ReadProcessFacts(pid_t pid, const QString& procRoot = QStringLiteral("/proc"));

}  // namespace q905
