#pragma once
// Starting a key's program: an executable file runs as a detached process,
// anything else (a document, a folder, a URL) goes to the desktop's default
// handler.

#include <QString>
#include <QUrl>

namespace q905 {

enum class LaunchKind { None, Executable, Open };

// Executable for an existing regular file with execute permission (links
// followed); None for an empty path; Open for everything else.
LaunchKind LaunchKindOf(const QString& path);

// What the desktop is asked to open: a path that exists, relative to the
// working folder or not, as a local file; other text as the URL it reads as.
QUrl UrlToOpen(const QString& path);

class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // True when the program was started or the desktop took the path.
  virtual bool Launch(const QString& path) = 0;
};

// The program is started without a shell and without arguments: the whole
// path names the program, spaces and all.
class DesktopLauncher : public ProgramLauncher {
 public:
  bool Launch(const QString& path) override;
};

}  // namespace q905
