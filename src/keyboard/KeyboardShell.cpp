#include "keyboard/KeyboardShell.h"

namespace q905 {

namespace {
KeyboardShell* installed = nullptr;
}

QString KeyboardShell::ProfileProgram(int profile) const {
  return profile >= 0 && profile < 5 ? programs_[profile] : QString();
}

void KeyboardShell::SetProfileProgram(int profile, const QString& path) {
  if (profile >= 0 && profile < 5) programs_[profile] = path;
}

KeyboardShell& GetKeyboardShell() {
  static KeyboardShell fallback;
  return installed ? *installed : fallback;
}

void InstallKeyboardShell(KeyboardShell* shell) { installed = shell; }

}  // namespace q905
