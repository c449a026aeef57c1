#include "sys/RegularFile.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace q905 {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Settings are read key by key, so the same file is refused many times in a run.
bool FirstTimeSaid(const QString& path, const QString& reason) {
  static std::mutex mutex;
  static QSet<QString> said;
  const std::lock_guard<std::mutex> lock(mutex);
  const QString entry = path + u'\n' + reason;
  if (said.contains(entry)) return false;
  said.insert(entry);
  return true;
}

std::optional<QByteArray> Refuse(const QString& path, const QString& reason, QString* why, bool say) {
  if (why) *why = reason;
  if (!say || !FirstTimeSaid(path, reason)) return std::nullopt;
  std::fprintf(stderr, "%s: %s is taken as missing: %s\n", program_invocation_short_name,
               QFile::encodeName(path).constData(), reason.toLocal8Bit().constData());
  return std::nullopt;
}

std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, QString* why, bool say) {
  const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    // A missing file is the usual first run, not worth a word.
    if (error == ENOENT || error == ENOTDIR) {
      if (why) *why = ErrorText(error);
      return std::nullopt;
    }
    // A socket cannot be opened at all: say what it is rather than ENXIO.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
      return Refuse(path, NotRegularFile(info.st_mode), why, say);
    return Refuse(path, ErrorText(error), why, say);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Refuse(path, ErrorText(errno), why, say);
  if (!S_ISREG(info.st_mode)) return Refuse(path, NotRegularFile(info.st_mode), why, say);
  const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(maxBytes);
  if (info.st_size > maxBytes) return Refuse(path, tooLarge, why, say);

  // Up to one byte past the bound, in case the file grew since fstat or
  // tells no size (as files under /proc do).
  const qint64 limit = maxBytes + 1;
  QByteArray bytes(qsizetype(std::min<qint64>(info.st_size + 1, limit)), Qt::Uninitialized);
  qsizetype filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled >= limit) break;
      bytes.resize(qsizetype(std::min<qint64>(qint64(filled) * 2 + 4096, limit)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Refuse(path, ErrorText(errno), why, say);
    }
    if (n == 0) break;
    filled += n;
  }
  if (filled > maxBytes) return Refuse(path, tooLarge, why, say);
  bytes.truncate(filled);
  if (why) why->clear();
  return bytes;
}

}  // namespace

QString NotRegularFile(mode_t mode) {
  const char* kind = S_ISDIR(mode)    ? "a folder"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISFIFO(mode) ? "a FIFO"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "a special file";
  return QLatin1String(kind) + QStringLiteral(", not a regular file");
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* why) {
  return Read(path, maxBytes, why, true);
}

std::optional<QByteArray> ReadRegularFileQuietly(const QString& path, qint64 maxBytes, QString* why) {
  return Read(path, maxBytes, why, false);
}

}  // namespace q905
