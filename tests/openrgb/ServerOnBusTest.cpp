// q905 on a real session bus (the test's own dbus-run-session) with its SDK
// server on loopback: q905ctl's openrgb commands go through the running
// program, whose server starts, moves and stops at once.

#include "support/ProgramOnBus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905::test {
namespace {

// The outcome of one q905ctl run. The status stays -1 until a run fills it in, so an unfilled
// value does not look like success.
struct CtlRun {
  int status = -1;
  QString out, err;
};

// A free loopback port: taken, read and given back.
quint16 FreePort() {
  // Port 0 lets the system choose, and the probe's destructor closes the port on return. Nothing
  // reserves the number afterwards, and 0 means that listening failed, so callers check for 0 and
  // for two equal results.
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// Whether a client on 127.0.0.1 gets the protocol version it asks for: the server answers.
bool Answers(quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!socket.waitForConnected(3000)) return false;
  QByteArray ask("ORGB", 4);
  // The magic takes 4 bytes and the four numbers 4 each, copied in host byte order: 20 bytes in
  // all, with the version asked for, 3, at offset 16.
  for (uint32_t v : {0u, 40u, 4u, 3u}) ask += QByteArray(reinterpret_cast<const char*>(&v), 4);
  socket.write(ask);
  socket.waitForBytesWritten(3000);
  QByteArray answer;
  QElapsedTimer timer;
  timer.start();
  // TCP may deliver the answer in pieces, so they are gathered until 20 bytes are there or about
  // five seconds have passed.
  while (answer.size() < 20 && timer.elapsed() < 5000)
    if (socket.waitForReadyRead(100)) answer += socket.readAll();
  // The size is tested first because at(16) needs those bytes to exist. An answer longer than 20
  // bytes fails as well.
  return answer.size() == 20 && answer.startsWith("ORGB") && answer.at(16) == 3;
}

// Only an active refusal counts. A timeout or another socket error gives false, so true means that
// nothing accepts connections on that port of 127.0.0.1.
bool Refused(quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  return !socket.waitForConnected(3000) && socket.error() == QAbstractSocket::ConnectionRefusedError;
}

// Gives each test its own running program and settings folder. The program and every q905ctl run
// get the same environment_, and dir_ is declared first so that it is removed only after program_
// is destroyed.
class ServerOnBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "the test runs under dbus-run-session";
    environment_ = PrivateProgramEnvironment(dir_.path());
    program_.setProcessEnvironment(environment_);
    program_.start(QStringLiteral(Q905_PATH),
                   {QStringLiteral("--emulate=") + dir_.path() + QStringLiteral("/state"), QStringLiteral("Hide")});
    ASSERT_TRUE(program_.waitForStarted());
    // A started process may not be on the bus yet. Without this wait the first q905ctl command
    // could run before there is a program to reach.
    ASSERT_TRUE(WaitForBusName()) << "q905 did not take its bus name";
  }
  // Runs even when SetUp stopped at a failed assertion. A test that already ended the program
  // itself loses nothing by the second kill.
  void TearDown() override {
    program_.kill();
    program_.waitForFinished(5000);
  }
  CtlRun Ctl(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(QStringLiteral(Q905CTL_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
  }
  // A nonzero exit is reported with q905ctl's error text but does not stop the test; the output is
  // returned either way.
  QString Out(const QStringList& arguments) {
    const CtlRun run = Ctl(arguments);
    EXPECT_EQ(run.status, 0) << arguments.join(' ').toStdString() << ": " << run.err.toStdString();
    return run.out;
  }

  QTemporaryDir dir_;
  QProcessEnvironment environment_;
  QProcess program_;
};

TEST_F(ServerOnBusTest, TheServerFollowsTheSettingAtOnce) {
  const quint16 first = FreePort(), second = FreePort();
  // The ports must differ, or the later check that the first one is refused after the move would
  // meet the server on the second.
  ASSERT_TRUE(first && second && first != second);
  const QString p1 = QString::number(first), p2 = QString::number(second);
  EXPECT_EQ(Out({"openrgb", "status"}).toStdString(), "openrgb: off, port 6742; not listening\n");
  EXPECT_TRUE(Refused(first));

  EXPECT_EQ(Out({"openrgb", "on", "--port", p1}).toStdString(), "openrgb: on, port " + p1.toStdString() +
                                                                    "; listening on the loopback addresses, port " +
                                                                    p1.toStdString() + "\n");
  // There is no wait or retry here: once q905ctl has returned, the server must already be
  // answering.
  EXPECT_TRUE(Answers(first));
  EXPECT_TRUE(Out({"openrgb", "status"}).endsWith("; listening on the loopback addresses, port " + p1 + "\n"));

  // Another port: the first is given up.
  EXPECT_TRUE(Out({"openrgb", "on", "--port", p2}).contains("listening on the loopback addresses, port " + p2));
  EXPECT_TRUE(Answers(second));
  EXPECT_TRUE(Refused(first));

  // Switching off without --port keeps the last port chosen, so p2 is still shown and not the
  // default 6742.
  EXPECT_EQ(Out({"openrgb", "off"}).toStdString(), "openrgb: off, port " + p2.toStdString() + "; not listening\n");
  EXPECT_TRUE(Refused(second));

  // The setting written is the one the next start reads.
  QFile file(dir_.path() + QStringLiteral("/config/q905/config_main.ini"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The program is still running at this point, so the settings must have reached the file with
  // the command and not at exit.
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("Server=0") && text.contains("Port=" + p2.toLatin1())) << text.constData();
}

TEST_F(ServerOnBusTest, APortInUseIsSaidOnceAndInTheStatus) {
  // Unlike FreePort's probe, this listener lives until the test ends, so the port stays taken
  // throughout.
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
  const QString port = QString::number(holder.serverPort());
  // Out also expects exit status 0: a server that cannot listen does not make the command fail.
  const QString on = Out({"openrgb", "on", "--port", port});
  EXPECT_TRUE(on.startsWith("openrgb: on, port " + port + "; not listening: ")) << on.toStdString();
  EXPECT_TRUE(on.contains("port " + port)) << on.toStdString();
  const QString status = Out({"openrgb", "status"});
  EXPECT_EQ(status.toStdString(), on.toStdString());

  // The program goes on: q905ctl still reaches it, and a free port works.
  const quint16 free = FreePort();
  EXPECT_TRUE(Out({"openrgb", "on", "--port", QString::number(free)}).contains("; listening on"));
  EXPECT_TRUE(Answers(free));
  // The program is ended before its error output is read, so that the count below covers
  // everything it wrote.
  program_.kill();
  program_.waitForFinished(5000);
  const QString err = QString::fromLocal8Bit(program_.readAllStandardError());
  // The failure was shown by both "on" and "status", yet the program itself may write it only
  // once.
  EXPECT_EQ(err.count(QStringLiteral("cannot listen")), 1) << err.toStdString();
  EXPECT_TRUE(err.contains("port " + port + ": ") && err.contains("; running without it\n")) << err.toStdString();
}

}  // namespace
}  // namespace q905::test
