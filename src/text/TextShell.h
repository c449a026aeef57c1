#pragma once
// What the language code needs from the windows above it. The program's
// re-captioning module implements it and its composition root installs it
// (Installed<TextShell>); until then (headless runs, tests) every call does
// nothing.

#include "sys/Installed.h"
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

// The installed shell, or one that does nothing.
TextShell& GetTextShell();

}  // namespace q905
