#pragma once
// What the language code needs from the windows above it. The GUI shell
// implements this and installs itself; until then (headless runs, tests)
// every call does nothing.

#include <QString>

namespace q905 {

class TextShell {
 public:
  virtual ~TextShell() = default;
  // Re-applies every text of the shell's windows and asks every device
  // object to re-caption its pages.
  virtual void RecaptionAll() = 0;
  // Shows the current device's current page again, which re-captions it.
  virtual void ShowCurrentPage() = 0;
  // Gives the main window, its skin and every device object's pages the
  // UI font with that character set.
  virtual void ApplyUiFont(const QString& fontName, int charset) = 0;
};

// Installs the shell the calls below forward to; nullptr restores the
// do-nothing default. The shell is not owned and must outlive its install.
void InstallTextShell(TextShell* shell);

void ShellRecaptionAll();
void ShellShowCurrentPage();
void ShellApplyUiFont(const QString& fontName, int charset);

}  // namespace q905
