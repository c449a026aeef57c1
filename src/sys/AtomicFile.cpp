#include "sys/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q905 {
namespace {

bool WriteAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  // A symbolic link stays a link: the file it points to is the one replaced.
  const QFileInfo link(path);
  const QFileInfo info(link.isSymLink() ? link.symLinkTarget() : path);
  const QString folder = info.absolutePath();
  if (!QDir().mkpath(folder)) return false;

  QByteArray tmpName = QFile::encodeName(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
  const int fd = ::mkstemp(tmpName.data());
  if (fd < 0) return false;

  // Keep the mode of the file being replaced; a new file gets the usual one.
  struct stat old {};
  const QByteArray target = QFile::encodeName(info.absoluteFilePath());
  const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());

  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmpName.constData(), target.constData()) == 0;
  if (!ok) {
    ::unlink(tmpName.constData());
    return false;
  }
  // Make the rename itself durable.
  const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace q905
