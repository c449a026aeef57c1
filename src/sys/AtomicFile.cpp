#include "sys/AtomicFile.h"

#include "sys/RegularFile.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace q905 {
namespace {

// The kernel gives up after 40 links; a chain that long is no configuration.
constexpr int MaxLinkHops = 40;

// mkstemp fills the six X with letters and digits.
constexpr char TemporarySuffix[] = ".XXXXXX";
constexpr qsizetype RandomChars = 6;
// A named temporary this old is a leftover of a write that was killed.
constexpr qint64 StaleSeconds = 60;

// The shortest match has nine characters, such as ".a.Xy12Z9". In ".cfg.aB3xY9", of length 11, the
// second dot must stand at index 11 - 6 - 1 = 4.
bool IsTemporaryName(const QByteArray& name) {
  // "." + a non-empty name + "." + six letters or digits
  if (name.size() < 3 + RandomChars || !name.startsWith('.')) return false;
  if (name[name.size() - RandomChars - 1] != '.') return false;
  for (qsizetype i = name.size() - RandomChars; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// write may take only part of the data, so the rest is offered again from where it stopped. A call
// interrupted by a signal is retried; on other errors errno is left for the caller.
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

// umask can only be read by setting it, so the old value is put back at once.
mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
QByteArray FolderOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QByteArrayLiteral(".");
  return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

QString SystemError(const char* what, const QByteArray& path, int error) {
  return QStringLiteral("cannot %1 %2: %3")
      .arg(QLatin1String(what), QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(error)));
}

// Why each path's latest write failed, for callers that learn of the
// failure later or further up than the write.
struct Failures {
  std::mutex mutex;
  QHash<QString, QString> byPath;
};

Failures& LatestFailures() {
  static Failures failures;
  return failures;
}

void NoteOutcome(const QString& path, const QString& failure) {
  Failures& failures = LatestFailures();
  const std::lock_guard<std::mutex> lock(failures.mutex);
  if (failure.isEmpty())
    failures.byPath.remove(path);
  else
    failures.byPath.insert(path, failure);
}

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

struct Target {
  QByteArray path;
  std::optional<mode_t> mode;  // none for a file still to be made
};

// Whether the link at path (in the resolved folder) may be followed, and
// its text; none with the error otherwise.
std::optional<QByteArray> FollowableLink(const QByteArray& path, const QByteArray& folder, const struct stat& link,
                                         QString* error) {
  struct stat folderInfo {};
  if (::stat(folder.constData(), &folderInfo) != 0) {
    SetError(error, SystemError("write", path, errno));
    return std::nullopt;
  }
  if (!MayFollowLink(link.st_uid, folderInfo.st_uid, folderInfo.st_mode, ::geteuid())) {
    SetError(error, QStringLiteral("refusing to write through %1: a link of another user in a shared folder")
                        .arg(QFile::decodeName(path)));
    return std::nullopt;
  }
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer);
  if (n < 0 || size_t(n) >= sizeof buffer) {
    SetError(error, SystemError("read the link", path, n < 0 ? errno : ENAMETOOLONG));
    return std::nullopt;
  }
  return QByteArray(buffer, n);
}

// The folder as it is on disk, every link on the way resolved under the
// link rule (the kernel would follow a link in any part of the path, not
// only the last). What does not exist yet is kept as written.
std::optional<QByteArray> ResolveFolder(const QByteArray& folder, int& hops, QString* error) {
  QByteArray start = folder;
  if (!start.startsWith('/')) {
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) {
      SetError(error, SystemError("write into", folder, errno));
      return std::nullopt;
    }
    start = QByteArray(cwd) + '/' + start;
  }
  QList<QByteArray> rest = start.split('/');
  QByteArray resolved;  // empty for the root
  while (!rest.isEmpty()) {
    const QByteArray part = rest.takeFirst();
    if (part.isEmpty() || part == ".") continue;
    if (part == "..") {
      resolved.truncate(std::max<qsizetype>(0, resolved.lastIndexOf('/')));
      continue;
    }
    const QByteArray next = resolved + '/' + part;
    struct stat info {};
    if (::lstat(next.constData(), &info) != 0) {
      // Nothing below a missing part exists; the write reports it.
      rest.prepend(part);
      return resolved + '/' + rest.join('/');
    }
    if (!S_ISLNK(info.st_mode)) {
      resolved = next;
      continue;
    }
    if (++hops > MaxLinkHops) {
      SetError(error, SystemError("write into", folder, ELOOP));
      return std::nullopt;
    }
    const std::optional<QByteArray> text =
        FollowableLink(next, resolved.isEmpty() ? QByteArrayLiteral("/") : resolved, info, error);
    if (!text) return std::nullopt;
    QList<QByteArray> parts = text->split('/');
    parts.append(rest);
    rest = parts;
    if (text->startsWith('/')) resolved.clear();
  }
  return resolved.isEmpty() ? QByteArrayLiteral("/") : resolved;
}

// The file a write to path replaces: path itself, or the end of its chain
// of links when every link of it, and of every folder on the way, may be
// followed.
std::optional<Target> ResolveTarget(const QByteArray& path, QString* error) {
  QByteArray current = path;
  int hops = 0;
  while (hops <= MaxLinkHops) {
    const std::optional<QByteArray> folder = ResolveFolder(FolderOf(current), hops, error);
    if (!folder) return std::nullopt;
    current = (*folder == "/" ? QByteArray() : *folder) + '/' + NameOf(current);
    struct stat info {};
    if (::lstat(current.constData(), &info) != 0) {
      if (errno == ENOENT) return Target{current, std::nullopt};
      SetError(error, SystemError("write", current, errno));
      return std::nullopt;
    }
    if (S_ISREG(info.st_mode)) return Target{current, info.st_mode & 07777};
    if (!S_ISLNK(info.st_mode)) {
      // The rename would put a file in place of the node or fail on a
      // folder: only a regular file is ever replaced.
      const QString what = NotRegularFile(info.st_mode);
      SetError(error, current == path ? QStringLiteral("cannot write %1: it is %2").arg(QFile::decodeName(path), what)
                                      : QStringLiteral("cannot write %1: it leads to %2, %3")
                                            .arg(QFile::decodeName(path), QFile::decodeName(current), what));
      return std::nullopt;
    }

    const QByteArray folderOfLink = FolderOf(current);
    const std::optional<QByteArray> next = FollowableLink(current, folderOfLink, info, error);
    if (!next) return std::nullopt;
    current = next->startsWith('/') ? *next : folderOfLink + '/' + *next;
    ++hops;
  }
  SetError(error, SystemError("write", path, ELOOP));
  return std::nullopt;
}

class Folder {
 public:
  explicit Folder(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the directory stream takes over the descriptor and closedir closes it; only when
    // fdopendir fails must it be closed here.
    if (fd >= 0 && !(dir_ = ::fdopendir(fd))) ::close(fd);
  }
  ~Folder() {
    if (dir_) ::closedir(dir_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  DIR* get() const { return dir_; }

 private:
  DIR* dir_ = nullptr;
};

// Removes the leftovers of writes that never finished (regular files named
// as WriteFile names its temporaries, of the given name only when one is
// given) whose last change is more than olderThanSeconds ago.
int RemoveStale(const QByteArray& folder, const QByteArray& of, qint64 olderThanSeconds) {
  const Folder dir(folder);
  if (!dir.get()) return -1;
  const int fd = ::dirfd(dir.get());
  const time_t now = ::time(nullptr);
  int removed = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const QByteArray name(entry->d_name);
    if (!IsTemporaryName(name)) continue;
    if (!of.isEmpty() && name.mid(1, name.size() - RandomChars - 2) != of) continue;
    struct stat info {};
    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    if (qint64(now) - qint64(info.st_mtime) <= olderThanSeconds) continue;
    if (::unlinkat(fd, entry->d_name, 0) == 0) ++removed;
  }
  return removed;
}

// Links the complete unnamed file into the folder as ".NAME.XXXXXX", for
// the rename over the target. False with errno set.
bool NameUnnamed(int fd, const QByteArray& folder, const QByteArray& name, QByteArray& tmpName) {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    QByteArray suffix(RandomChars, '0');
    for (char& c : suffix) c = Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    tmpName = folder + "/." + name + '.' + suffix;
    if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, tmpName.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) break;
  }
  tmpName.clear();
  return false;
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString* error, mode_t newFileMode) {
  const std::optional<Target> target = ResolveTarget(QFile::encodeName(path), error);
  if (!target) return false;
  if (NameOf(target->path).isEmpty()) {
    SetError(error, QStringLiteral("cannot write %1: not a file name").arg(path));
    return false;
  }
  const QByteArray folder = FolderOf(target->path);

  // An unnamed temporary where the file system has them: a write that is
  // killed leaves nothing. It gets its temporary name only once complete.
  QByteArray tmpName;
  int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  const bool unnamed = fd >= 0;
  if (!unnamed) {
    // Elsewhere a named one, and this name's leftovers of killed writes go.
    RemoveStale(folder, NameOf(target->path), StaleSeconds);
    tmpName = folder + "/." + NameOf(target->path) + TemporarySuffix;
    fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
  }
  if (fd < 0) {
    SetError(error, errno == ENOENT ? QStringLiteral("cannot write %1: the folder %2 does not exist")
                                          .arg(QFile::decodeName(target->path), QFile::decodeName(folder))
                                    : SystemError("write", target->path, errno));
    return false;
  }

  // Keep the mode of the file being replaced; a new file gets the usual one.
  const mode_t mode = target->mode.value_or(newFileMode);
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
  int failure = ok ? 0 : errno;
  if (ok && unnamed && !NameUnnamed(fd, folder, NameOf(target->path), tmpName)) {
    ok = false;
    failure = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && ::rename(tmpName.constData(), target->path.constData()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    if (!tmpName.isEmpty()) ::unlink(tmpName.constData());
    SetError(error, SystemError("write", target->path, failure));
    return false;
  }
  // Make the rename itself durable.
  const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

// The write, with its outcome kept for WriteFailure.
bool WriteNoted(const QString& path, const QByteArray& bytes, QString* error, mode_t newFileMode) {
  QString failure;
  const bool ok = WriteFile(path, bytes, &failure, newFileMode);
  NoteOutcome(path, failure);
  SetError(error, failure);
  return ok;
}

}  // namespace

int RemoveStaleTemporaries(const QString& folder, qint64 olderThanSeconds) {
  return RemoveStale(QFile::encodeName(folder), QByteArray(), olderThanSeconds);
}

bool MayFollowLink(uid_t linkOwner, uid_t folderOwner, mode_t folderMode, uid_t self) {
  // Shared means sticky and writable by everyone, like a folder of mode 01777. There, with the
  // folder owned by user 0 and this process running as 1000, a link of user 1001 is refused, while
  // links of 0 or 1000 are followed. In a folder of mode 0755 any link passes.
  const bool shared = (folderMode & S_ISVTX) && (folderMode & S_IWOTH);
  return !shared || linkOwner == self || linkOwner == folderOwner;
}

QString WriteFailure(const QString& path) {
  Failures& failures = LatestFailures();
  const std::lock_guard<std::mutex> lock(failures.mutex);
  return failures.byPath.value(path, QStringLiteral("cannot write %1").arg(path));
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  return WriteNoted(path, bytes, error, 0666 & ~CurrentUmask());
}

bool WritePrivateFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  return WriteNoted(path, bytes, error, 0600);
}

}  // namespace q905
