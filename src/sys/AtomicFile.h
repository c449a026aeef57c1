#pragma once
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace q905 {

// Writes the bytes to a temporary file ".NAME.XXXXXX" in the target's folder,
// flushes it to disk and renames it over the target, so readers see the old
// or the new file whole. A symbolic link stays a link and the file it leads
// to is replaced, but only links MayFollowLink allows are followed. Only a
// regular file is ever replaced: a device node, FIFO, socket or folder at the
// path (or at the end of its links) is a failure. Folders are never created:
// a missing one is a failure. False on any failure, with the target untouched
// and, when error is given, one line naming the file and saying why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The error line of the latest write of path in this process when it
// failed ("cannot write PATH" when no reason is known), for callers that
// report a failure away from the write.
QString WriteFailure(const QString& path);

// Removes the temporary files a write that never finished left in the
// folder (".NAME.XXXXXX" as WriteFileAtomically makes them): regular files
// of exactly that pattern whose last change is more than olderThanSeconds
// ago, nothing else. The number removed, or -1 when the folder cannot be read.
int RemoveStaleTemporaries(const QString& folder, qint64 olderThanSeconds);

// The kernel's rule for links in shared folders (protected_symlinks): in a
// folder that is both world-writable and sticky, a link is followed only when
// it belongs to the follower or to the folder's owner; elsewhere always.
bool MayFollowLink(uid_t linkOwner, uid_t folderOwner, mode_t folderMode, uid_t self);

}  // namespace q905
