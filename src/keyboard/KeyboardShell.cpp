/*
 * Guards the stored program paths by index: a profile out of range reads as empty and ignores
 * writes.
 */
#include "keyboard/KeyboardShell.h"

namespace q905 {

QString KeyboardShell::ProfileProgram(int profile) const {
  return profile >= 0 && profile < ProfileCount ? programs_[profile] : QString();
}

void KeyboardShell::SetProfileProgram(int profile, const QString& path) {
  if (profile >= 0 && profile < ProfileCount) programs_[profile] = path;
}

}  // namespace q905
