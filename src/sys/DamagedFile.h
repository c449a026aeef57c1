#pragma once
// A damaged file that is about to be replaced by its factory form is kept
// beside it as NAME.damaged (one copy, the newest), so nothing a user had
// disappears without a trace.

#include <QString>

namespace q905 {

// Moves the file to NAME.damaged, replacing an older copy. False when the
// file is not there, is not a regular file (or a link to one), or cannot be
// moved.
bool KeepDamagedCopy(const QString& path);

}  // namespace q905
