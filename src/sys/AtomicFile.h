#pragma once
#include <QByteArray>
#include <QString>

namespace q905 {

// Writes the bytes to a temporary file in the target's folder, flushes it to
// disk and renames it over the target, so readers see the old or the new
// file whole. Creates the folder when missing. False on any failure, with
// the target untouched.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace q905
