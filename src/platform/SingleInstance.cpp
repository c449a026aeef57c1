/*
 * Keeps one copy per runtime folder by means of a file lock, and carries small fixed-size messages
 * to the copy that holds it. TryAcquire comes first, because it sets the folder that the other
 * calls build their paths from. The holder then calls Listen, and each connection passes from
 * AcceptPending through ReadFrame to the handler; a copy that finds the lock taken can use Send
 * and RunningPid instead. Both ends compare the peer's uid with their own before any frame is
 * exchanged.
 */
#include "platform/SingleInstance.h"

#include "sys/Paths.h"

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q905 {
namespace {

constexpr char kFrameMagic[4] = {'Q', '9', '0', '5'};
constexpr char kLockName[] = "q905-instance.lock";
constexpr char kSocketName[] = "q905-instance.socket";
// Applies to each wait on its own, so a Send can take longer than this in total.
constexpr int kSendWaitMs = 1000;
// A peer that connects and never writes cannot keep others out for long.
constexpr size_t kMaxPendingConnections = 8;

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Asks the kernel who is at the other end instead of relying on anything the peer sends. An empty
// result compares unequal to every uid, so callers refuse a peer that cannot be identified.
std::optional<uid_t> PeerUid(qintptr descriptor) {
  ucred cred{};
  socklen_t size = sizeof cred;
  if (descriptor < 0 || ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 ||
      size != sizeof cred)
    return std::nullopt;
  return cred.uid;
}

bool FolderAcceptable(const QByteArray& path, uid_t user) {
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0 && PrivateFolderAcceptable(info.st_uid, info.st_mode, user);
}

// O_NOFOLLOW makes the open fail when the last part of the path is a link, and O_NONBLOCK keeps it
// from hanging on a pipe put there. O_CLOEXEC matters for the lock: a program started from this
// one would otherwise inherit the descriptor and hold the lock after we exit.
int OpenNoFollow(const QString& path, int flags) {
  int fd = -1;
  do {
    fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

bool InstanceMessageAccepted(uint16_t number, uint16_t code, uint32_t guard) {
  if (guard != kInstanceGuard) return false;
  switch (number) {
    case kQuitInstanceMessage: return code == kInstanceQuitCode || code == kInstanceQuitDeleteCode;
    case kShowInstanceMessage:
    case kRestartLedTimersMessage: return code == kInstanceQuitCode;
    default: return false;
  }
}

QByteArray InstanceFrame(const InstanceMessage& message) {
  QByteArray frame(kInstanceFrameSize, '\0');
  std::memcpy(frame.data(), kFrameMagic, sizeof kFrameMagic);
  // Number at 4, code at 6 and guard at 8 fill the 12 bytes. Number 1135 is 0x046F, so bytes 4 and
  // 5 are 6F 04. ParseInstanceFrame reads the same offsets, so the two must change together.
  qToLittleEndian(message.number, frame.data() + 4);
  qToLittleEndian(message.code, frame.data() + 6);
  qToLittleEndian(message.guard, frame.data() + 8);
  return frame;
}

std::optional<InstanceMessage> ParseInstanceFrame(const QByteArray& bytes) {
  if (bytes.size() != kInstanceFrameSize || std::memcmp(bytes.constData(), kFrameMagic, sizeof kFrameMagic) != 0)
    return std::nullopt;
  const char* data = bytes.constData();
  return InstanceMessage{qFromLittleEndian<uint16_t>(data + 4), qFromLittleEndian<uint16_t>(data + 6),
                         qFromLittleEndian<uint32_t>(data + 8)};
}

bool PrivateFolderAcceptable(uid_t owner, mode_t mode, uid_t user) {
  // The mode must match exactly: 0750 is refused, but so is 0500. Bits above 0777, such as the
  // sticky bit, are ignored.
  return S_ISDIR(mode) && owner == user && (mode & 0777) == 0700;
}

std::optional<QString> InstanceRuntimeFolder(QString& error) {
  // Copies exclude each other only when they arrive at the same folder, so a changed environment
  // can lead to a separate lock.
  const uid_t user = ::geteuid();
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && FolderAcceptable(runtime, user)) return WithTrailingSlash(QFile::decodeName(runtime));

  QString temp = GetTempFolder();
  if (!temp.startsWith(QLatin1Char('/'))) temp = QStringLiteral("/tmp/");
  const QString folder = temp + QStringLiteral("q905-%1").arg(user);
  const QByteArray path = QFile::encodeName(folder);
  // A folder that already exists is no error here; the check that follows decides whether it can
  // be used.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
    error = QStringLiteral("cannot create the runtime folder %1: %2").arg(folder, SystemError(errno));
    return std::nullopt;
  }
  // Someone else may have made it first, as a link or with other rights.
  if (!FolderAcceptable(path, user)) {
    error = QStringLiteral("the runtime folder %1 is not a folder of this user with mode 0700").arg(folder);
    return std::nullopt;
  }
  return folder + QLatin1Char('/');
}

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
  // The socket goes before the lock, so it is never a later copy's socket
  // that is removed.
  if (server_) server_->close();
  // Reset here rather than left to member destruction, which would destroy pending_ before
  // server_: the sockets belong to the server, and their signal handlers use pending_.
  server_.reset();
  // The pid is wiped while the lock is still held, so a later copy's pid cannot be erased. Closing
  // the descriptor then gives up the lock; the file itself stays.
  if (lockFd_ >= 0) {
    (void)!::ftruncate(lockFd_, 0);
    ::close(lockFd_);
  }
}

QString SingleInstance::LockPath() const { return folder_ + QLatin1String(kLockName); }
QString SingleInstance::SocketPath() const { return folder_ + QLatin1String(kSocketName); }

SingleInstance::Outcome SingleInstance::TryAcquire() {
  if (lockFd_ >= 0) return Outcome::Acquired;
  error_.clear();
  const std::optional<QString> folder = InstanceRuntimeFolder(error_);
  if (!folder) return Outcome::Failed;
  // Set before the lock is tried, so Send and RunningPid also work after OtherRunning.
  folder_ = *folder;

  const int fd = OpenNoFollow(LockPath(), O_RDWR | O_CREAT);
  if (fd < 0) {
    error_ = QStringLiteral("cannot open %1: %2").arg(LockPath(), SystemError(errno));
    return Outcome::Failed;
  }
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved because close may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Outcome::OtherRunning;
    error_ = QStringLiteral("cannot lock %1: %2").arg(LockPath(), SystemError(error));
    return Outcome::Failed;
  }
  lockFd_ = fd;
  // A later start reads the pid from here; without it, it only cannot wait for us.
  const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
  // The file is emptied only now, not with O_TRUNC at the open, which would wipe the running
  // copy's pid before the lock was refused.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
  return Outcome::Acquired;
}

bool SingleInstance::Listen(Handler handler) {
  if (lockFd_ < 0) {
    error_ = QStringLiteral("the single instance lock is not held");
    return false;
  }
  handler_ = std::move(handler);
  // A second call while listening only replaces the handler.
  if (server_ && server_->isListening()) return true;
  // Under the lock, a socket already there is a crashed copy's.
  QLocalServer::removeServer(SocketPath());
  server_ = std::make_unique<QLocalServer>();
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { AcceptPending(); });
  if (!server_->listen(SocketPath())) {
    error_ = QStringLiteral("cannot listen on %1: %2").arg(SocketPath(), server_->errorString());
    server_.reset();
    return false;
  }
  return true;
}

void SingleInstance::AcceptPending() {
  // One signal may stand for several connections, so the queue is emptied each time.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (PeerUid(socket->socketDescriptor()) != ::geteuid()) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setReadBufferSize(kInstanceFrameSize);
    pending_.push_back(socket);
    // The ninth waiting connection pushes out the oldest, which is never the one just added.
    if (pending_.size() > kMaxPendingConnections) Drop(pending_.front());
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { ReadFrame(socket); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
      // A sender may write and hang up at once, so a complete frame can still be waiting when the
      // disconnect is reported.
      ReadFrame(socket);
      Drop(socket);
    });
    // The frame may have arrived before readyRead was connected, in which case no further signal
    // need come.
    ReadFrame(socket);
  }
}

void SingleInstance::ReadFrame(QLocalSocket* socket) {
  // A socket already dropped is ignored, so several signals for one connection cannot deliver its
  // message twice.
  if (std::find(pending_.begin(), pending_.end(), socket) == pending_.end()) return;
  if (socket->bytesAvailable() < kInstanceFrameSize) return;
  const std::optional<InstanceMessage> message = ParseInstanceFrame(socket->read(kInstanceFrameSize));
  // One frame is taken per connection, and the socket goes whether or not the message is accepted.
  // With fewer than 12 bytes it stays pending until more arrive, it disconnects or newer
  // connections push it out.
  Drop(socket);
  if (!message || !InstanceMessageAccepted(message->number, message->code, message->guard)) return;
  // Handled from the event loop, never inside the socket's own signal: a
  // quit may well destroy this object.
  QMetaObject::invokeMethod(
      server_.get(),
      [this, m = *message] {
        if (handler_) handler_(m);
      },
      Qt::QueuedConnection);
}

void SingleInstance::Drop(QLocalSocket* socket) {
  const auto it = std::find(pending_.begin(), pending_.end(), socket);
  if (it == pending_.end()) return;
  // Taken off the list and cut from its signals before the abort, so the abort cannot lead back
  // into ReadFrame or Drop. Deletion is deferred because this may run inside one of the socket's
  // own signals.
  pending_.erase(it);
  socket->disconnect();
  socket->abort();
  socket->deleteLater();
}

bool SingleInstance::Send(uint16_t number, uint16_t code, uint32_t guard) {
  if (folder_.isEmpty()) {
    error_ = QStringLiteral("no runtime folder");
    return false;
  }
  QLocalSocket socket;
  socket.connectToServer(SocketPath());
  if (!socket.waitForConnected(kSendWaitMs)) {
    error_ = QStringLiteral("cannot reach the running copy at %1: %2").arg(SocketPath(), socket.errorString());
    return false;
  }
  if (PeerUid(socket.socketDescriptor()) != ::geteuid()) {
    error_ = QStringLiteral("the socket %1 belongs to another user").arg(SocketPath());
    return false;
  }
  const QByteArray frame = InstanceFrame({number, code, guard});
  if (socket.write(frame) != frame.size()) {
    error_ = socket.errorString();
    return false;
  }
  // The write above only fills the socket's buffer; without this loop the local socket could be
  // destroyed before the frame has left.
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(kSendWaitMs)) {
      error_ = socket.errorString();
      return false;
    }
  }
  socket.disconnectFromServer();
  return true;
}

std::optional<pid_t> SingleInstance::RunningPid() const {
  if (folder_.isEmpty()) return std::nullopt;
  // Opened anew on purpose: flock belongs to the open file, so the test below conflicts with the
  // holder's lock even within the same process.
  const int fd = OpenNoFollow(LockPath(), O_RDONLY);
  if (fd < 0) return std::nullopt;
  // A shared lock that can be had means nobody holds the exclusive one, so
  // the pid in the file is a crashed copy's.
  if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
    ::close(fd);
    return std::nullopt;
  }
  char buffer[32];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  ::close(fd);
  // The file is empty for a moment between a new holder's lock and its pid write, and that counts
  // as no pid.
  if (n <= 0) return std::nullopt;
  bool ok = false;
  // One byte of the buffer was left unread, so at most 31 are parsed; "4242" with its newline
  // gives 4242. Zero and negative values are refused because kill, for one, takes them to mean
  // process groups.
  const qlonglong pid = QByteArray(buffer, n).trimmed().toLongLong(&ok);
  if (!ok || pid <= 0 || pid > INT32_MAX) return std::nullopt;
  return static_cast<pid_t>(pid);
}

}  // namespace q905
