#pragma once
// Where an export may write: a file the user chose, never one of the
// program's own files in the configuration folder (also not through a link
// or a ".." detour), and never in a folder that does not exist.

#include <QString>

#include <optional>

namespace q905 {

struct ExportDestination {
  QString path;   // the file to write (absolute, cleaned; links are left to the write)
  QString error;  // empty when the destination may be written
};

// The resolved destination for an export to the given path, or the reason
// it is refused, as one line.
ExportDestination ResolveExportDestination(const QString& path, const QString& configFolder);

}  // namespace q905
