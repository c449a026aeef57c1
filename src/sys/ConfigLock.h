#pragma once
// The exclusive lock on the configuration folder: flock on q905.lock in it.
// q905 holds it for its whole run, a q905ctl command from its first read to
// its last write, so two writers never save behind each other's back.

#include <QString>

#include <cstdint>

namespace q905 {

inline constexpr char kConfigLockFileName[] = "q905.lock";
// How long a q905ctl command waits for another one to finish.
inline constexpr uint32_t kConfigLockCommandWaitMs = 10000;

enum class ConfigLockHolder { Program, Command };

enum class ConfigLockResult {
  Acquired,
  Busy,           // still held by someone else when the wait ran out
  HeldByProgram,  // q905 holds it: refused at once, it would write its own copies back
  Failed,         // the lock file could not be opened or locked
};

class ConfigLock {
 public:
  // Takes the lock on q905.lock in the folder, which must exist (it is not
  // created here). While another command holds it, retries for up to waitMs
  // with the event pump running; while q905 holds it, gives up at once.
  static ConfigLock Acquire(const QString& folder, ConfigLockHolder holder, uint32_t waitMs);
  // The same on any lock file (made when missing, never through a link);
  // subject names what it guards in the messages ("the configuration folder").
  static ConfigLock AcquireFile(const QString& lockFile, const QString& subject, ConfigLockHolder holder,
                                uint32_t waitMs);

  ConfigLock() = default;
  ConfigLock(ConfigLock&& other) noexcept;
  ConfigLock& operator=(ConfigLock&& other) noexcept;
  ConfigLock(const ConfigLock&) = delete;
  ConfigLock& operator=(const ConfigLock&) = delete;
  ~ConfigLock() { Release(); }

  ConfigLockResult Result() const { return result_; }
  bool Held() const { return fd_ >= 0; }
  // One line for the user when the lock was not taken; empty when it was.
  const QString& Message() const { return message_; }
  void Release();

 private:
  ConfigLockResult result_ = ConfigLockResult::Failed;
  QString message_;
  int fd_ = -1;
};

}  // namespace q905
