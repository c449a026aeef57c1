#pragma once
// Finds text in a repository file that names a path outside the repository:
// the folder that lay beside it once, or a climb above the source root in
// build files, scripts and test sources.
#include <QString>

namespace q905::test {

// file: the path relative to the repository root, which tells how far the
// file's own folder may climb. Empty when the line stays inside, else what
// escapes.
QString FindPathEscape(const QString& file, const QString& line);

}  // namespace q905::test
