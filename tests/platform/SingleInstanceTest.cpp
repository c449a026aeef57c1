/*
 * Checks that one copy of the program holds a lock in a private folder and that later starts reach
 * it through a local socket. Plain rules are tested first, with tables of messages and folder
 * modes, then the choice of folder on real folders, then whole SingleInstance objects. In those
 * tests one object acquires the lock and then listens, while others in the same process find it
 * running and send to it. Messages arrive as the Qt event loop turns, so waiting goes through
 * WaitFor, and a valid marker message sent after a bad one shows that the bad one was dropped.
 * Both folder variables are redirected to temporary folders, which keeps a real running copy out
 * of the tests.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace q905 {
namespace {

// Used as a plain number for both user and group, so no such account has to exist.
constexpr uid_t kOtherUser = 65534;

// Runs the event loop until the condition holds; false when it never does.
bool WaitFor(const std::function<bool()>& condition) {
  // Ten seconds bound a condition that never comes true; a condition that already holds returns at
  // once, without running the event loop.
  QDeadlineTimer deadline(10000);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Sets an environment variable for the scope; an empty value unsets it.
class ScopedEnv {
 public:
  // The old state is saved in the initializers, before the body changes it. The name is kept as a
  // pointer, so it has to outlive the object, as a string literal does.
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value.isEmpty())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  // Tells a variable that was unset from one set to an empty value, which qgetenv alone does not.
  bool had_;
  QByteArray old_;
};

// Sets the exact mode that the folder check asks for, then returns the path in the form the
// environment needs. With a wider mode the tests would land in the fallback folder instead.
QByteArray Private(const QTemporaryDir& dir) {
  chmod(QFile::encodeName(dir.path()).constData(), 0700);
  return QFile::encodeName(dir.path());
}

// A private runtime folder and a private temporary folder for every test.
class SingleInstanceTest : public ::testing::Test {
 protected:
  // Ends in a slash, as Folder() does, so file names can be appended directly.
  QString Runtime() const { return runtimeDir_.path() + QLatin1Char('/'); }

  // The running copy, listening and collecting what it is handed.
  void StartRunningCopy() {
    // The lock comes before the socket: a copy listens once it knows that it is the one running.
    ASSERT_EQ(running_->TryAcquire(), SingleInstance::Outcome::Acquired) << running_->Error().toStdString();
    ASSERT_TRUE(running_->Listen([this](const InstanceMessage& m) { received_.push_back(m); }))
        << running_->Error().toStdString();
  }
  // Sends a message every copy accepts and waits for it.
  void SendMarkerAndWait() {
    // A fresh object plays the later start and stays alive until its message has arrived.
    SingleInstance later;
    ASSERT_EQ(later.TryAcquire(), SingleInstance::Outcome::OtherRunning);
    const size_t before = received_.size();
    ASSERT_TRUE(later.Send(kShowInstanceMessage, kInstanceQuitCode, kInstanceGuard)) << later.Error().toStdString();
    ASSERT_TRUE(WaitFor([&] { return received_.size() > before; }));
  }

  // The order of these members matters. The folders exist before the variables name them, and on
  // the way out the running copy ends before the variables are restored and the folders deleted.
  QTemporaryDir runtimeDir_;
  QTemporaryDir tempDir_;
  ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", Private(runtimeDir_)};
  ScopedEnv tempEnv_{"TMPDIR", QFile::encodeName(tempDir_.path())};
  // Held by pointer so that a test can end the running copy early with reset().
  std::unique_ptr<SingleInstance> running_ = std::make_unique<SingleInstance>();
  std::vector<InstanceMessage> received_;
};

// The number decides which codes are allowed: 1135 takes both quit codes, while 1137 and 1224 take
// kInstanceQuitCode alone. The guard has to match in full; one flipped bit is enough to refuse.
TEST(InstanceMessageAccepted, CodesAndGuards) {
  struct Row {
    uint16_t number;
    uint16_t code;
    uint32_t guard;
    bool accepted;
  };
  const Row rows[] = {
      {1135, kInstanceQuitCode, kInstanceGuard, true},
      {1135, kInstanceQuitDeleteCode, kInstanceGuard, true},
      {1135, 0, kInstanceGuard, false},
      {1135, kInstanceQuitCode, kInstanceGuard ^ 1, false},
      {1135, kInstanceQuitDeleteCode, 0, false},
      {1137, kInstanceQuitCode, kInstanceGuard, true},
      {1137, kInstanceQuitDeleteCode, kInstanceGuard, false},
      {1137, kInstanceQuitCode, 0, false},
      {1224, kInstanceQuitCode, kInstanceGuard, true},
      {1224, kInstanceQuitCode + 1, kInstanceGuard, false},
      {1224, kInstanceQuitCode, ~kInstanceGuard, false},
      // In-process messages and unknown numbers never come from another copy.
      {1136, kInstanceQuitCode, kInstanceGuard, false},
      {1138, kInstanceQuitCode, kInstanceGuard, false},
      {0, kInstanceQuitCode, kInstanceGuard, false},
  };
  // Were the two codes equal, the rows for 1137 would ask for both answers to the same message.
  EXPECT_NE(kInstanceQuitCode, kInstanceQuitDeleteCode);
  for (const Row& r : rows)
    EXPECT_EQ(InstanceMessageAccepted(r.number, r.code, r.guard), r.accepted)
        << r.number << " " << r.code << " " << r.guard;
}

// The function judges an owner and a mode passed as values, so cases that would need root on a
// real folder can be tested by anyone.
TEST(PrivateFolderAcceptable, OwnerTypeAndMode) {
  struct Row {
    uid_t owner;
    mode_t mode;
    bool accepted;
  };
  const uid_t me = 1000;
  // The permission bits must be exactly 0700: 0755 lets others in, and 0500 keeps the owner from
  // writing. A set-group-id bit is tolerated. A folder owned by root is refused like any other
  // user's, and a link or file is refused even with mode 0700.
  const Row rows[] = {
      {me, S_IFDIR | 0700, true},      {me, S_IFDIR | S_ISGID | 0700, true}, {me, S_IFDIR | 0755, false},
      {me, S_IFDIR | 0710, false},     {me, S_IFDIR | 0701, false},          {me, S_IFDIR | 0500, false},
      {me + 1, S_IFDIR | 0700, false}, {0, S_IFDIR | 0700, false},           {me, S_IFLNK | 0777, false},
      {me, S_IFLNK | 0700, false},     {me, S_IFREG | 0700, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(PrivateFolderAcceptable(r.owner, r.mode, me), r.accepted) << r.owner << " " << std::oct << r.mode;
}

// The runtime folder is used when it is absolute, private and not a link; otherwise the choice
// falls to q905-<uid> under TMPDIR. That fallback is created if absent, but one already there in
// the wrong form is refused rather than repaired or replaced.
TEST(InstanceRuntimeFolder, RuntimeVariableOrAPrivateTemporaryFolder) {
  enum Expect { kRuntime, kFallback, kRefused };
  struct Row {
    const char* name;
    // Prepares the folders and gives the value of XDG_RUNTIME_DIR (empty: unset).
    std::function<QByteArray(const QByteArray& runtime, const QByteArray& fallback)> prepare;
    Expect expect;
    // Giving a folder to another user takes root, so such rows are skipped without it.
    bool needsRoot = false;
  };
  // The link leads to a proper 0700 folder, so being a link is the sole ground for turning it
  // down.
  const auto link = [](const QByteArray& to, const QByteArray& at) {
    const QByteArray target = to + "-target";
    mkdir(target.constData(), 0700);
    symlink(target.constData(), at.constData());
  };
  const Row rows[] = {
      {"runtime 0700", [](const QByteArray& r, const QByteArray&) { return r; }, kRuntime},
      {"runtime 0755",
       [](const QByteArray& r, const QByteArray&) {
         chmod(r.constData(), 0755);
         return r;
       },
       kFallback},
      {"runtime relative", [](const QByteArray&, const QByteArray&) { return QByteArray("run"); }, kFallback},
      {"runtime of another user",
       [](const QByteArray& r, const QByteArray&) {
         (void)!chown(r.constData(), kOtherUser, kOtherUser);
         return r;
       },
       kFallback, true},
      {"runtime a link",
       [&](const QByteArray& r, const QByteArray&) {
         link(r + "-l", r + "-link");
         return r + "-link";
       },
       kFallback},
      {"unset", [](const QByteArray&, const QByteArray&) { return QByteArray(); }, kFallback},
      {"fallback 0755",
       [](const QByteArray&, const QByteArray& f) {
         mkdir(f.constData(), 0755);
         return QByteArray();
       },
       kRefused},
      {"fallback of another user",
       [](const QByteArray&, const QByteArray& f) {
         mkdir(f.constData(), 0700);
         (void)!chown(f.constData(), kOtherUser, kOtherUser);
         return QByteArray();
       },
       kRefused, true},
      {"fallback a link",
       [&](const QByteArray&, const QByteArray& f) {
         link(f, f);
         return QByteArray();
       },
       kRefused},
      {"fallback a file",
       [](const QByteArray&, const QByteArray& f) {
         // Opening the file creates it empty, and the temporary QFile closes it at the end of the
         // statement.
         QFile(f).open(QIODevice::WriteOnly);
         return QByteArray();
       },
       kRefused},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && geteuid() != 0) continue;
    // A new base for each row, so a fallback folder left by one row cannot decide the next.
    QTemporaryDir base;
    const QByteArray runtime = QFile::encodeName(base.path()) + "/run";
    const QByteArray temp = QFile::encodeName(base.path()) + "/tmp";
    // Has to match the name the tested code builds, for user 1000 for example tmp/q905-1000.
    const QByteArray fallback = temp + "/q905-" + QByteArray::number(geteuid());
    ASSERT_EQ(mkdir(runtime.constData(), 0700), 0);
    ASSERT_EQ(mkdir(temp.constData(), 01777), 0);
    // Runs before the variables are set, because it both shapes the folders and supplies the value
    // for the first of them.
    const QByteArray value = row.prepare(runtime, fallback);
    const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", value);
    const ScopedEnv tempEnv("TMPDIR", temp);

    QString error;
    const std::optional<QString> folder = InstanceRuntimeFolder(error);
    switch (row.expect) {
      case kRuntime: EXPECT_EQ(folder, QFile::decodeName(runtime) + "/"); break;
      case kFallback: {
        EXPECT_EQ(folder, QFile::decodeName(fallback) + "/") << error.toStdString();
        struct stat info {};
        // lstat does not follow links, so comparing the full mode shows a real folder with exactly
        // 0700. The rows that expect the fallback did not create it, so the call did.
        ASSERT_EQ(lstat(fallback.constData(), &info), 0);
        EXPECT_EQ(info.st_mode, S_IFDIR | 0700);
        break;
      }
      case kRefused: {
        EXPECT_EQ(folder, std::nullopt);
        EXPECT_TRUE(error.contains(QFile::decodeName(fallback))) << error.toStdString();
        // With no acceptable folder a start has to fail, not go on as if it were the first copy.
        SingleInstance instance;
        EXPECT_EQ(instance.TryAcquire(), SingleInstance::Outcome::Failed);
        break;
      }
    }
  }
}

// Both copies live in one process, so the lock has to conflict between two objects there. Locks
// owned by the process, such as fcntl record locks, would let the second object acquire it too.
TEST_F(SingleInstanceTest, LaterStartReachesTheRunningCopy) {
  ASSERT_EQ(running_->TryAcquire(), SingleInstance::Outcome::Acquired);
  EXPECT_EQ(running_->Folder(), Runtime());

  SingleInstance later;
  ASSERT_EQ(later.TryAcquire(), SingleInstance::Outcome::OtherRunning);
  // The holder is this same process, hence its own pid.
  EXPECT_EQ(later.RunningPid(), getpid());
  // Still starting up: nothing listens yet.
  EXPECT_FALSE(later.Send(kShowInstanceMessage, kInstanceQuitCode, kInstanceGuard));

  ASSERT_TRUE(running_->Listen([this](const InstanceMessage& m) { received_.push_back(m); }));
  const std::vector<InstanceMessage> sent = {
      {kShowInstanceMessage, kInstanceQuitCode, kInstanceGuard},
      {kRestartLedTimersMessage, kInstanceQuitCode, kInstanceGuard},
      {kQuitInstanceMessage, kInstanceQuitDeleteCode, kInstanceGuard},
  };
  // The same object whose Send failed above now succeeds, so a start can try again while the
  // running copy is still starting up.
  for (const InstanceMessage& m : sent)
    ASSERT_TRUE(later.Send(m.number, m.code, m.guard)) << later.Error().toStdString();
  ASSERT_TRUE(WaitFor([&] { return received_.size() == sent.size(); }));
  // Both lists are sorted by number before comparing, so the order of arrival does not matter.
  std::vector<InstanceMessage> got = received_;
  const auto byNumber = [](const InstanceMessage& a, const InstanceMessage& b) { return a.number < b.number; };
  std::sort(got.begin(), got.end(), byNumber);
  std::vector<InstanceMessage> want = sent;
  std::sort(want.begin(), want.end(), byNumber);
  EXPECT_EQ(got, want);
}

// Each bad frame goes over its own raw connection and is followed by a marker. The frames differ
// in magic, length, guard, code or number, so each check is met on its own.
TEST_F(SingleInstanceTest, MalformedAndRefusedFramesAreDropped) {
  StartRunningCopy();
  const QByteArray good = InstanceFrame({kShowInstanceMessage, kInstanceQuitCode, kInstanceGuard});
  QByteArray wrongMagic = good;
  wrongMagic[0] = 'q';
  const QByteArray frames[] = {
      wrongMagic,
      good.left(kInstanceFrameSize - 1),
      QByteArray(),
      InstanceFrame({kShowInstanceMessage, kInstanceQuitCode, kInstanceGuard + 1}),
      InstanceFrame({kShowInstanceMessage, kInstanceQuitDeleteCode, kInstanceGuard}),
      InstanceFrame({kQuitInstanceMessage, kInstanceQuitCode + 2, kInstanceGuard}),
      InstanceFrame({kRestartLedTimersMessage, kInstanceQuitDeleteCode, kInstanceGuard}),
      InstanceFrame({1136, kInstanceQuitCode, kInstanceGuard}),
  };
  for (const QByteArray& frame : frames) {
    const size_t before = received_.size();
    QLocalSocket peer;
    // A plain socket is used so that the frame reaches the running copy exactly as built,
    // malformed or not.
    peer.connectToServer(Runtime() + "q905-instance.socket");
    ASSERT_TRUE(peer.waitForConnected(1000));
    peer.write(frame);
    // waitForBytesWritten reports false when nothing is pending, so an empty frame or one already
    // sent is let through by the first test.
    ASSERT_TRUE(peer.bytesToWrite() == 0 || peer.waitForBytesWritten(1000));
    // A whole frame is closed by the running copy once read; a short one by
    // the peer giving up.
    if (frame.size() < kInstanceFrameSize) peer.disconnectFromServer();
    ASSERT_TRUE(WaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }));
    // Anything wrongly handed on would be queued ahead of the marker.
    SendMarkerAndWait();
    // The one new entry is the marker; a bad frame handed on would make it two.
    EXPECT_EQ(received_.size(), before + 1) << frame.toHex().toStdString();
  }
  EXPECT_FALSE(ParseInstanceFrame(good + "x"));
}

// A peer of another user is dropped even with a right frame.
TEST_F(SingleInstanceTest, PeerOfAnotherUserIsDropped) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  StartRunningCopy();
  // Let the other user reach the socket, as a mistaken chmod might.
  ASSERT_EQ(chmod(QFile::encodeName(Runtime()).constData(), 0711), 0);
  const QByteArray socketPath = QFile::encodeName(Runtime() + "q905-instance.socket");
  ASSERT_EQ(chmod(socketPath.constData(), 0777), 0);
  const QByteArray frame = InstanceFrame({kShowInstanceMessage, kInstanceQuitCode, kInstanceGuard});

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, because after setuid the process no longer has the right to
    // change it.
    if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(2);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and one byte less than its size is copied, so the path stays
    // terminated.
    std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
    // Each failing step has its own exit status, so the parent's check on the status tells where
    // the child stopped.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(3);
    if (write(fd, frame.constData(), frame.size()) != frame.size()) _exit(4);
    char byte;
    (void)!read(fd, &byte, 1);  // returns once the running copy closes the connection
    _exit(0);
  }
  int status = -1;
  // The child waits for the running copy to close the connection, and that copy lives in this
  // process. A blocking waitpid would stop the event loop and leave both waiting, so the child is
  // polled.
  ASSERT_TRUE(WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // The marker's sender checks the folder again; at 0711 it would turn to the fallback folder and
  // not find the running copy.
  ASSERT_EQ(chmod(QFile::encodeName(Runtime()).constData(), 0700), 0);

  SendMarkerAndWait();
  // The marker alone arrived.
  ASSERT_EQ(received_.size(), 1u);
}

TEST_F(SingleInstanceTest, WhatACrashedCopyLeftDoesNotStopTheNext) {
  // A socket file nobody listens on and a lock file naming a gone process.
  const QByteArray socketPath = QFile::encodeName(Runtime() + "q905-instance.socket");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
  // bind creates the socket file and close does not remove it, so the path stays occupied and a
  // plain bind to it would fail. The next copy has to clear it away.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
  QFile lock(Runtime() + "q905-instance.lock");
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  // The file names a pid but nobody holds a lock on it, so it must not count as a running copy.
  lock.write("999999\n");
  lock.close();

  StartRunningCopy();
  SingleInstance probe;
  ASSERT_EQ(probe.TryAcquire(), SingleInstance::Outcome::OtherRunning);
  // The new copy has replaced the old pid in the file with its own.
  EXPECT_EQ(probe.RunningPid(), getpid());
  SendMarkerAndWait();
}

TEST_F(SingleInstanceTest, EndedOrCrashedCopyHasNoPid) {
  StartRunningCopy();
  SingleInstance probe;
  ASSERT_EQ(probe.TryAcquire(), SingleInstance::Outcome::OtherRunning);
  // Ending the copy properly releases the lock and removes the socket file, and the probe sees
  // this although it found a copy running a moment ago.
  running_.reset();
  EXPECT_EQ(probe.RunningPid(), std::nullopt);
  EXPECT_FALSE(QFile::exists(Runtime() + "q905-instance.socket"));
  // A crashed copy leaves its pid behind, but no lock.
  QFile lock(Runtime() + "q905-instance.lock");
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  // The pid written is that of a live process, this one, so checking whether the process exists
  // would give the wrong answer. The missing lock has to decide.
  lock.write(QByteArray::number(getpid()) + "\n");
  lock.close();
  EXPECT_EQ(probe.RunningPid(), std::nullopt);
  // An object that once found another copy running can still take over after that copy is gone.
  EXPECT_EQ(probe.TryAcquire(), SingleInstance::Outcome::Acquired);
}

}  // namespace
}  // namespace q905
