// One emulated keyboard, one writer: runs with different configuration
// folders that share a state file never save over each other's changes.

#include "CtlFixture.h"
#include "emulator/StateFileLock.h"

#include <QDir>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace q905::cli {
namespace {

class Q905ctlStateFile : public Q905ctl {
 protected:
  // q905ctl on the fixture's state file with a configuration folder of its own.
  void Start(QProcess& process, const QString& config, const QStringList& words) {
    process.setProcessEnvironment(Environment());
    process.start(QStringLiteral(Q905CTL_PATH),
                  QStringList{"--emulate=" + Path("state"), "--config", Path(config)} + words);
  }
  CtlRun Run(const QString& config, const QStringList& words) {
    QProcess process;
    Start(process, config, words);
    return Finish(process);
  }
};

TEST_F(Q905ctlStateFile, CommandsOfTwoFoldersOnOneStateFileKeepEveryChange) {
  for (int round = 0; round < 4; ++round) {
    const QString first = round % 2 ? "Mute" : "VolInc";
    const QString second = round % 2 ? "Copy" : "Calculator";
    QProcess a;
    QProcess b;
    Start(a, "one", {"key", "set", "1", "1", "1", first});
    Start(b, "two", {"key", "set", "1", "1", "2", second});
    ASSERT_EQ(Finish(a).status, 0);
    ASSERT_EQ(Finish(b).status, 0);
    // A third folder adopts what the keyboard holds.
    const CtlRun status = Run(QStringLiteral("three%1").arg(round), {"status"});
    EXPECT_EQ(Line(status.out, "G1"), round % 2 ? "Mute" : "Volume +") << round;
    EXPECT_EQ(Line(status.out, "G2"), round % 2 ? "Copy" : "Calculator") << round;
  }
}

TEST_F(Q905ctlStateFile, TheProgramOnTheStateFileRefusesACommandAndACommandIsWaitedFor) {
  ConfigLock program = LockStateFile(Path("state"), ConfigLockHolder::Program);
  ASSERT_TRUE(program.Held());
  const CtlRun refused = Run("other", {"status"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "q905ctl: q905 is running and owns the emulator state file " + Path("state") +
                             "; quit it first or use the program\n");
  program.Release();

  // Another command's hold is waited out.
  ConfigLock command = LockStateFile(Path("state"), ConfigLockHolder::Command);
  ASSERT_TRUE(command.Held());
  QProcess waiting;
  Start(waiting, "other", {"status"});
  ASSERT_TRUE(waiting.waitForStarted());
  QElapsedTimer clock;
  clock.start();
  std::thread releaser([&command] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    command.Release();
  });
  const CtlRun waited = Finish(waiting);
  releaser.join();
  EXPECT_EQ(waited.status, 0) << waited.err.toStdString();
  EXPECT_GE(clock.elapsed(), 400);
}

}  // namespace
}  // namespace q905::cli
