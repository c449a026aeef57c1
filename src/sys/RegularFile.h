#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace q905 {

// The whole content of a regular file of at most maxBytes bytes (a link to
// one is fine). Opened without blocking, so a FIFO or device in its place
// never stalls the program; anything but such a file is none, as if it were
// missing. A file that exists but is refused gets one line on stderr naming
// it and saying why (once per file and reason in a run); why (when given)
// receives the reason in every case.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* why = nullptr);

}  // namespace q905
