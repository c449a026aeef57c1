#pragma once
#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace q905 {

// The whole content of a regular file of at most maxBytes bytes (a link to
// one is fine). Opened without blocking, so a FIFO or device in its place
// never stalls the program; anything but such a file is none, as if it were
// missing. A file that exists but is refused gets one line on stderr naming
// it and saying why (once per file and reason in a run); why (when given)
// receives the reason in every case.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* why = nullptr);

// The same without the line on stderr, for a caller that reports the
// refusal itself.
std::optional<QByteArray> ReadRegularFileQuietly(const QString& path, qint64 maxBytes, QString* why);

// What a file of this type is, for a message that refuses it: "a FIFO,
// not a regular file" and the like.
QString NotRegularFile(mode_t mode);

}  // namespace q905
