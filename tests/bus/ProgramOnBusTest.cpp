// q905 on a real session bus (the test's own dbus-run-session), and q905ctl
// through it: the same output and exit statuses as q905ctl run directly,
// and the changes in the emulator's state after a real quit.

#include "support/ProgramOnBus.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905::test {
namespace {

struct ProcessRun {
  int status = -1;
  QString out, err;
};

class ProgramOnBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "the test runs under dbus-run-session";
    environment_ = PrivateProgramEnvironment(dir_.path());
  }
  void TearDown() override {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(5000);
    }
  }

  QString State() const { return dir_.path() + QStringLiteral("/state"); }
  void StartProgram() {
    program_.setProcessEnvironment(environment_);
    program_.start(QStringLiteral(Q905_PATH), {QStringLiteral("--emulate=") + State(), QStringLiteral("Hide")});
    ASSERT_TRUE(program_.waitForStarted());
    ASSERT_TRUE(WaitForBusName()) << "q905 did not take its bus name";
  }
  ProcessRun Execute(const QString& binary, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(binary, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
  }
  ProcessRun Ctl(const QStringList& arguments) { return Execute(QStringLiteral(Q905CTL_PATH), arguments); }
  void QuitProgram() {
    Execute(QStringLiteral(Q905_PATH), {QStringLiteral("Destroy")});
    ASSERT_TRUE(program_.waitForFinished(20000));
    EXPECT_EQ(program_.exitCode(), 0) << program_.readAllStandardError().toStdString();
  }

  QTemporaryDir dir_;
  QProcessEnvironment environment_;
  QProcess program_;
};

TEST_F(ProgramOnBusTest, Q905ctlGoesThroughTheRunningProgramWithTheSameOutput) {
  StartProgram();
  struct Case {
    QStringList words;
    int status;
    const char* out;  // what stdout starts with
    const char* err;  // what stderr holds
  } cases[] = {
      {{"status"}, 0, "device: Q905 (V-RWQ905), firmware ", ""},
      {{"key", "set", "2", "1", "2", "VolInc"}, 0, "", ""},
      {{"key", "set", "1", "1", "9", "VolInc"}, 2, "", "q905ctl: G key must be 1 to 6, not \"9\"\n"},
      {{"key", "set", "1", "1", "1", "NoSuchAction"}, 2, "", "q905ctl: unknown action \"NoSuchAction\"\n"},
      {{"profile", "activate", "2"}, 0, "", ""},
      {{"light", "set", "--brightness", "3"}, 0, "", ""},
      {{"macro", "list"}, 0, "", ""},
      {{"devices"}, 0, "Q905 (V-RWQ905): firmware ", ""},
      {{"firmware", "check", "missing.hex"}, 1, "version ?, sum 0000, rejected: ", "q905ctl: missing.hex: "},
  };
  for (const Case& c : cases) {
    const ProcessRun run = Ctl(c.words);
    EXPECT_EQ(run.status, c.status) << c.words.join(' ').toStdString() << ": " << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString().rfind(c.out, 0), 0u)
        << c.words.join(' ').toStdString() << ": [" << run.out.toStdString() << "]";
    EXPECT_EQ(run.err.toStdString().rfind(c.err, 0), 0u)
        << c.words.join(' ').toStdString() << ": [" << run.err.toStdString() << "]";
  }
  const ProcessRun status = Ctl({"status"});
  EXPECT_NE(status.out.indexOf(QLatin1String("active profile: 2 ")), -1) << status.out.toStdString();
  EXPECT_NE(status.out.indexOf(QLatin1String("brightness: 3\n")), -1) << status.out.toStdString();

  QuitProgram();
  // The same words without the program, on the state it saved at the quit.
  const ProcessRun direct = Ctl({QStringLiteral("--emulate=") + State(), QStringLiteral("status")});
  EXPECT_EQ(direct.status, 0) << direct.err.toStdString();
  EXPECT_EQ(direct.out.toStdString(), status.out.toStdString());
  EXPECT_NE(direct.out.indexOf(QLatin1String("G2: ")), -1);
}

TEST_F(ProgramOnBusTest, ASecondProgramFindsTheNameTakenAndSaysSo) {
  StartProgram();
  QDBusConnection bus = QDBusConnection::sessionBus();
  QuitProgram();
  // Another process holds the name: a program started now runs without the service.
  ASSERT_TRUE(bus.registerService(QStringLiteral("org.q905.Keyboard")));
  program_.setProcessEnvironment(environment_);
  program_.start(QStringLiteral(Q905_PATH), {QStringLiteral("--emulate=") + State(), QStringLiteral("Hide")});
  ASSERT_TRUE(program_.waitForStarted());
  QElapsedTimer timer;
  timer.start();
  QByteArray err;
  // The whole line: it may arrive in more than one read.
  while (!err.contains("running without the bus service") && timer.elapsed() < 15000) {
    program_.waitForReadyRead(100);
    err += program_.readAllStandardError();
  }
  EXPECT_TRUE(
      err.contains("q905: the bus name org.q905.Keyboard is taken by another process; running without the bus service"))
      << err.toStdString();
  bus.unregisterService(QStringLiteral("org.q905.Keyboard"));
  QuitProgram();
}

}  // namespace
}  // namespace q905::test
