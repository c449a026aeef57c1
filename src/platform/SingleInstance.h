#pragma once
// One running copy of q905 per user. The copy that holds an flock on a lock
// file in the user's runtime folder is the running one; it listens on a local
// socket beside it, over which later starts send it one small message each.
// The lock dies with its process, so nothing a crashed copy leaves behind
// stops the next one.

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

class QByteArray;
class QLocalServer;
class QLocalSocket;

namespace q905 {

// The messages between copies and the values every copy shares.
inline constexpr uint16_t kQuitInstanceMessage = 1135;      // quit, with either quit code
inline constexpr uint16_t kShowInstanceMessage = 1137;      // a second start: show the window
inline constexpr uint16_t kRestartLedTimersMessage = 1224;  // restart every device's LED timer
inline constexpr uint16_t kInstanceQuitCode = 0x51A7;
inline constexpr uint16_t kInstanceQuitDeleteCode = 0x51DE;
inline constexpr uint32_t kInstanceGuard = 0x6170C905;

struct InstanceMessage {
  uint16_t number = 0;
  uint16_t code = 0;
  uint32_t guard = 0;
  bool operator==(const InstanceMessage&) const = default;
};

// Whether a receiver acts on the message: the guard must match; 1135 takes
// either quit code, 1137 and 1224 only the quit code; other numbers never.
bool InstanceMessageAccepted(uint16_t number, uint16_t code, uint32_t guard);

// The frame on the socket: "Q905", then number, code and guard, little-endian.
inline constexpr int kInstanceFrameSize = 12;
QByteArray InstanceFrame(const InstanceMessage& message);
// None unless the bytes are exactly one frame with the right magic.
std::optional<InstanceMessage> ParseInstanceFrame(const QByteArray& bytes);

// A folder may hold the lock and socket when it is a real folder (mode as
// lstat reports it, so a link is refused) owned by the user with mode 0700.
bool PrivateFolderAcceptable(uid_t owner, mode_t mode, uid_t user);
// $XDG_RUNTIME_DIR when it is absolute and acceptable; otherwise q905-UID in
// the system's temporary folder, created 0700 when missing. None with the
// reason in error when that folder exists but is not private to the user.
std::optional<QString> InstanceRuntimeFolder(QString& error);

class SingleInstance {
 public:
  enum class Outcome { Acquired, OtherRunning, Failed };
  using Handler = std::function<void(const InstanceMessage&)>;

  SingleInstance();
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock without waiting and keeps it for this object's life.
  Outcome TryAcquire();
  // Why the last call failed.
  const QString& Error() const { return error_; }
  // The runtime folder in use, ending in '/'; empty before TryAcquire.
  const QString& Folder() const { return folder_; }

  // The running copy: replaces a stale socket and listens. The handler runs
  // from the event loop for each accepted message of a peer with our uid;
  // anything else is dropped.
  bool Listen(Handler handler);

  // A later start: sends one message to the running copy and returns once
  // it is written, without waiting for it to be handled.
  bool Send(uint16_t number, uint16_t code, uint32_t guard);

  // The pid of the copy holding the lock; none when no copy holds it.
  std::optional<pid_t> RunningPid() const;

 private:
  QString LockPath() const;
  QString SocketPath() const;
  void AcceptPending();
  void ReadFrame(QLocalSocket* socket);
  void Drop(QLocalSocket* socket);

  QString folder_;
  QString error_;
  int lockFd_ = -1;
  Handler handler_;
  std::unique_ptr<QLocalServer> server_;
  // Connections still owing their frame; the server owns them.
  std::deque<QLocalSocket*> pending_;
};

}  // namespace q905
