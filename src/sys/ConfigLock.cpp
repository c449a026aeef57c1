#include "sys/ConfigLock.h"

#include "sys/EventPump.h"
#include "sys/Paths.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace q905 {
namespace {

constexpr uint32_t kPollMs = 50;
constexpr char kProgramWord[] = "q905";
constexpr char kCommandWord[] = "q905ctl";

enum class SeenHolder { Unknown, Program, Command };

bool PidAlive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// The holder writes "WORD PID" after locking. The content may be empty (a
// holder between locking and writing) or left by a holder that died without
// cleaning up, so a program is only believed while its pid lives.
SeenHolder ReadHolder(int fd) {
  char buffer[64];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return SeenHolder::Unknown;
  const QByteArray text = QByteArray(buffer, n).trimmed();
  const qsizetype space = text.indexOf(' ');
  if (space <= 0) return SeenHolder::Unknown;
  const QByteArray word = text.left(space);
  bool ok = false;
  const qlonglong pid = text.mid(space + 1).toLongLong(&ok);
  if (!ok || pid <= 0 || pid > INT32_MAX) return SeenHolder::Unknown;
  if (word == kCommandWord) return SeenHolder::Command;
  if (word == kProgramWord && PidAlive(static_cast<pid_t>(pid))) return SeenHolder::Program;
  return SeenHolder::Unknown;
}

// The content only helps waiters tell the holders apart; the lock stands
// even when it cannot be written.
void WriteHolder(int fd, ConfigLockHolder holder) {
  const QByteArray text = QByteArray(holder == ConfigLockHolder::Program ? kProgramWord : kCommandWord) + ' ' +
                          QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.constData(), static_cast<size_t>(text.size()), 0);
}

int OpenLockFile(const QByteArray& path) {
  int fd = -1;
  do {
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  } while (fd < 0 && errno == EINTR);
  // flock needs no write access: a lock file that cannot be written is still a lock.
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  return fd;
}

QString ErrorLine(const char* what, const QString& lockFile, const QString& path, int error) {
  return QStringLiteral("cannot %1 %2 %3: %4")
      .arg(QLatin1String(what), lockFile, path, QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

ConfigLock ConfigLock::Acquire(const QString& folder, ConfigLockHolder holder, uint32_t waitMs) {
  return AcquireFile(WithTrailingSlash(folder) + QLatin1String(kConfigLockFileName),
                     QStringLiteral("the configuration folder"), holder, waitMs);
}

ConfigLock ConfigLock::AcquireFile(const QString& path, const QString& subject, ConfigLockHolder holder,
                                   uint32_t waitMs) {
  ConfigLock lock;
  const QString lockFile = subject + QStringLiteral("'s lock file");
  const int fd = OpenLockFile(QFile::encodeName(path));
  if (fd < 0) {
    const int error = errno;
    // O_NOFOLLOW fails a link with ELOOP, which would read as a loop of links.
    struct stat link {};
    if (error == ELOOP && ::lstat(QFile::encodeName(path).constData(), &link) == 0 && S_ISLNK(link.st_mode))
      lock.message_ = QStringLiteral("%1 %2 is a symbolic link, which is never followed").arg(lockFile, path);
    else
      lock.message_ = ErrorLine("open", lockFile, path, error);
    return lock;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    lock.message_ = QStringLiteral("%1 %2 is not a regular file").arg(lockFile, path);
    return lock;
  }

  SeenHolder seen = SeenHolder::Unknown;
  for (uint32_t waited = 0;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      WriteHolder(fd, holder);
      lock.fd_ = fd;
      lock.result_ = ConfigLockResult::Acquired;
      return lock;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      lock.message_ = ErrorLine("lock", lockFile, path, errno);
      ::close(fd);
      return lock;
    }
    seen = ReadHolder(fd);
    if (seen == SeenHolder::Program) {
      ::close(fd);
      lock.result_ = ConfigLockResult::HeldByProgram;
      lock.message_ = QStringLiteral("q905 is running and owns %1; quit it first or use the program").arg(subject);
      return lock;
    }
    // A quit that arrives meanwhile ends the wait.
    if (waited >= waitMs || Pump().Terminating()) break;
    const uint32_t step = std::min(kPollMs, waitMs - waited);
    WaitWithMessages(step);
    waited += step;
  }
  ::close(fd);
  lock.result_ = ConfigLockResult::Busy;
  lock.message_ = seen == SeenHolder::Command
                      ? QStringLiteral("%1 is in use by another q905ctl command").arg(subject)
                      : QStringLiteral("%1 is locked by another process (%2)").arg(subject, path);
  return lock;
}

ConfigLock::ConfigLock(ConfigLock&& other) noexcept
    : result_(other.result_), message_(std::move(other.message_)), fd_(std::exchange(other.fd_, -1)) {}

ConfigLock& ConfigLock::operator=(ConfigLock&& other) noexcept {
  if (this != &other) {
    Release();
    result_ = other.result_;
    message_ = std::move(other.message_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void ConfigLock::Release() {
  if (fd_ < 0) return;
  // Cleared while still held, so no waiter takes a finished holder for a live one.
  (void)!::ftruncate(fd_, 0);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace q905
