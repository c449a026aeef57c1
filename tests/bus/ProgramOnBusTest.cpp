// q905 on a real session bus (the test's own dbus-run-session), and q905ctl
// through it: the same output and exit statuses as q905ctl run directly,
// and the changes in the emulator's state after a real quit.

#include "emulator/SyntheticFirmware.h"
#include "update/HexText.h"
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

// The update through the program: the verdict line, the progress and the
// outcome as the update run directly prints them; on a terminal the same
// question and the bar, drawn from the program's FirmwareProgress signal.
TEST_F(ProgramOnBusTest, AFirmwareUpdateGoesThroughTheProgramWithItsQuestionAndProgress) {
  const QString image = dir_.path() + QStringLiteral("/DX-6170-QB2291F-220124-2.00-0104-6954.hex");
  QFile file(image);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(q905::testing::ToHex(SyntheticFirmwareImage()));
  file.close();
  StartProgram();

  // On a terminal (script gives q905ctl one), answered no: nothing is sent.
  const QString ctl = QStringLiteral(Q905CTL_PATH);
  const auto onTerminal = [&](const char* answer) {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(QStringLiteral("script"),
                  {"-qec", ctl + QStringLiteral(" firmware update ") + image, QStringLiteral("/dev/null")});
    EXPECT_TRUE(process.waitForStarted());
    process.write(answer);
    EXPECT_TRUE(process.waitForFinished(60000));
    return ProcessRun{process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()), {}};
  };
  const ProcessRun declined = onTerminal("n\n");
  EXPECT_EQ(declined.status, 1);
  // The terminal echoes the answer among the lines.
  EXPECT_TRUE(declined.out.contains(QLatin1String("version 1.04, sum 6954, accepted\r\n")))
      << declined.out.toStdString();
  EXPECT_TRUE(declined.out.contains(QLatin1String("Are you sure to update the firmware? (Q905, FW: 1.04) [y/N] ")))
      << declined.out.toStdString();
  EXPECT_TRUE(declined.out.contains(QLatin1String("not confirmed; nothing was sent"))) << declined.out.toStdString();
  EXPECT_NE(Ctl({"status"}).out.indexOf(QLatin1String(", firmware 1.03\n")), -1);

  const ProcessRun accepted = onTerminal("y\n");
  EXPECT_EQ(accepted.status, 0) << accepted.out.toStdString();
  // A bar for the writing and one for the verification, each on its own line.
  EXPECT_EQ(accepted.out.count(QLatin1String("] 100%\r\n")), 2) << accepted.out.toStdString();
  EXPECT_TRUE(accepted.out.contains(QLatin1String("Firmware update is successful."))) << accepted.out.toStdString();

  // Without a terminal: the status lines, no bar, and the outcome's exit status.
  const ProcessRun again = Ctl({"firmware", "update", "--yes", image});
  EXPECT_EQ(again.status, 0) << again.err.toStdString();
  EXPECT_TRUE(again.out.startsWith(QLatin1String("version 1.04, sum 6954, accepted\n"))) << again.out.toStdString();
  EXPECT_TRUE(again.out.contains(QLatin1String("Data Verification"))) << again.out.toStdString();
  EXPECT_TRUE(again.out.endsWith(QLatin1String("Firmware update is successful.\n"))) << again.out.toStdString();
  EXPECT_FALSE(again.out.contains(QLatin1String("%"))) << again.out.toStdString();
  const ProcessRun missing = Ctl({"firmware", "update", "--yes", "missing.hex"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.startsWith(QLatin1String("q905ctl: missing.hex: "))) << missing.err.toStdString();

  // The keyboard comes back with the new version.
  QElapsedTimer timer;
  timer.start();
  while (Ctl({"status"}).out.indexOf(QLatin1String(", firmware 1.04\n")) == -1) {
    ASSERT_LT(timer.elapsed(), 20000) << "the keyboard did not come back with firmware 1.04";
    QThread::msleep(200);
  }
  QuitProgram();
}

}  // namespace
}  // namespace q905::test
