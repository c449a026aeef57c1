/*
 * Checks who gets the lock on a configuration folder, how long a caller waits for it and what a
 * refused caller is told. Each test has its own temporary folder, and the competing holder is an
 * earlier Acquire in the same process, a forked child or a plain flock on the lock file. Waits run
 * on a virtual clock that the fixture installs as the event pump, so elapsed times are compared
 * exactly.
 */
#include "sys/ConfigLock.h"
#include "sys/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace q905 {
namespace {

class ConfigLockTest : public ::testing::Test {
 protected:
  QString LockFile() const { return folder_.filePath(QLatin1String(kConfigLockFileName)); }

  QTemporaryDir folder_;
  VirtualClock clock_;
  // Declared after clock_, which it refers to, so it is destroyed before the clock is.
  ScopedInstall<EventPump> pump_{clock_};
};

// A pid that is certainly not running any more.
pid_t EndedPid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  // Until it is reaped, an ended child is a zombie whose pid still counts as existing.
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST_F(ConfigLockTest, SecondCommandWaitsItsBoundThenIsBusy) {
  ConfigLock first = ConfigLock::Acquire(folder_.path(), ConfigLockHolder::Command, kConfigLockCommandWaitMs);
  ASSERT_EQ(first.Result(), ConfigLockResult::Acquired) << first.Message().toStdString();
  EXPECT_TRUE(first.Held());
  EXPECT_TRUE(first.Message().isEmpty());
  // Moving the lock keeps it taken.
  ConfigLock moved = std::move(first);
  EXPECT_FALSE(first.Held());

  for (ConfigLockHolder waiter : {ConfigLockHolder::Command, ConfigLockHolder::Program}) {
    const uint64_t start = clock_.Elapsed();
    const ConfigLock second = ConfigLock::Acquire(folder_.path(), waiter, 275);
    EXPECT_EQ(second.Result(), ConfigLockResult::Busy);
    EXPECT_FALSE(second.Held());
    // Either kind of waiter uses up its whole bound and does not overshoot it: exactly 275 ms.
    EXPECT_EQ(clock_.Elapsed() - start, 275u);
    EXPECT_EQ(second.Message(), "the configuration folder is in use by another q905ctl command");
  }

  moved.Release();
  // A bound of 0 still makes one attempt, so this succeeds only because Release freed the lock.
  EXPECT_EQ(ConfigLock::Acquire(folder_.path(), ConfigLockHolder::Command, 0).Result(), ConfigLockResult::Acquired);
}

TEST_F(ConfigLockTest, HeldByTheProgramRefusesAtOnce) {
  const ConfigLock program = ConfigLock::Acquire(folder_.path(), ConfigLockHolder::Program, 0);
  ASSERT_TRUE(program.Held());
  const ConfigLock command = ConfigLock::Acquire(folder_.path(), ConfigLockHolder::Command, kConfigLockCommandWaitMs);
  EXPECT_EQ(command.Result(), ConfigLockResult::HeldByProgram);
  EXPECT_FALSE(command.Held());
  EXPECT_EQ(clock_.Elapsed(), 0u);
  EXPECT_EQ(command.Message(), "q905 is running and owns the configuration folder; quit it first or use the program");
}

TEST_F(ConfigLockTest, ProgramInAnotherProcessThenKilledLeavesNothingBehind) {
  // ready tells the parent that the child has tried the lock, so the parent cannot get there
  // first. Nothing is ever written to hold, and its write ends stay open, so the child's read
  // blocks until the kill.
  int ready[2];
  int hold[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(hold), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const ConfigLock lock = ConfigLock::Acquire(folder_.path(), ConfigLockHolder::Program, 0);
    const char held = lock.Held() ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    char never;
    (void)!read(hold[0], &never, 1);  // killed while blocked here
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');

  EXPECT_EQ(ConfigLock::Acquire(folder_.path(), ConfigLockHolder::Command, 1000).Result(),
            ConfigLockResult::HeldByProgram);
  kill(child, SIGKILL);
  // Waiting for the child's end ensures that its descriptors are closed, and the lock dropped,
  // before the attempt below that has no time to wait.
  waitpid(child, nullptr, 0);
  // The killed program's name is still in the file; its lock died with it.
  QFile left(LockFile());
  ASSERT_TRUE(left.open(QIODevice::ReadOnly));
  EXPECT_EQ(left.readAll(), "q905 " + QByteArray::number(child) + "\n");
  EXPECT_EQ(ConfigLock::Acquire(folder_.path(), ConfigLockHolder::Command, 0).Result(), ConfigLockResult::Acquired);
  EXPECT_EQ(clock_.Elapsed(), 0u);
  for (int fd : {ready[0], ready[1], hold[0], hold[1]}) close(fd);
}

// A holder that has just locked but not yet written its name shows what the
// last holder left: a program that has ended is no reason to refuse.
TEST_F(ConfigLockTest, NameOfAnEndedProgramDoesNotRefuse) {
  const int fd = open(QFile::encodeName(LockFile()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  // flock belongs to the open file description, so this descriptor shuts out the one Acquire opens
  // even within one process.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  const QByteArray stale = "q905 " + QByteArray::number(EndedPid()) + "\n";
  ASSERT_EQ(write(fd, stale.constData(), stale.size()), stale.size());

  const ConfigLock waiter = ConfigLock::Acquire(folder_.path(), ConfigLockHolder::Command, 100);
  EXPECT_EQ(waiter.Result(), ConfigLockResult::Busy);
  // The full 100 ms pass because the named pid is dead; a live program's name would have ended the
  // wait at 0.
  EXPECT_EQ(clock_.Elapsed(), 100u);
  EXPECT_TRUE(waiter.Message().startsWith("the configuration folder is locked by another process"));
  close(fd);
}

TEST_F(ConfigLockTest, LockFileThatCannotBeUsedFails) {
  const QString missing = folder_.filePath("missing");
  const ConfigLock inMissing = ConfigLock::Acquire(missing, ConfigLockHolder::Command, 0);
  EXPECT_EQ(inMissing.Result(), ConfigLockResult::Failed);
  EXPECT_TRUE(inMissing.Message().contains(missing)) << inMissing.Message().toStdString();
  EXPECT_FALSE(QDir(missing).exists());

  // A link in place of the lock file is not followed.
  const QString target = folder_.filePath("elsewhere");
  ASSERT_TRUE(QFile::link(target, LockFile()));
  const ConfigLock viaLink = ConfigLock::Acquire(folder_.path(), ConfigLockHolder::Command, 0);
  EXPECT_EQ(viaLink.Result(), ConfigLockResult::Failed);
  EXPECT_EQ(viaLink.Message(),
            "the configuration folder's lock file " + LockFile() + " is a symbolic link, which is never followed");
  // The link dangles, so creating the lock file through it would have made this target.
  EXPECT_FALSE(QFile::exists(target));

  QFile::remove(LockFile());
  ASSERT_TRUE(QDir(folder_.path()).mkdir(kConfigLockFileName));
  EXPECT_EQ(ConfigLock::Acquire(folder_.path(), ConfigLockHolder::Command, 0).Result(), ConfigLockResult::Failed);
}

}  // namespace
}  // namespace q905
