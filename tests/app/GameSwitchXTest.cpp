// Game switching as a player meets it: q905 on a real X server with a window
// manager (icewm), a profile bound to a small test program, and that
// program opening its window.

#include "XSession.h"
#include "XvfbServer.h"
#include "keyboard/ProfileRecord.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace q905 {
namespace {

class GameOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::MissingTool({"icewm"}).isEmpty()) GTEST_SKIP() << "icewm is missing";
    if (!server_.Running()) GTEST_SKIP() << "Xvfb is not available";
    ASSERT_TRUE(dir_.isValid());
    environment_ = test::ProgramOnDisplay(server_.Display(), dir_.path());
    environment_.remove("WAYLAND_DISPLAY");
    environment_.remove("XDG_SESSION_TYPE");
    for (QProcess* p : {&program_, &game_}) p->setProcessEnvironment(environment_);
    ASSERT_TRUE(test::StartWindowManager(windowManager_, environment_));
    QThread::msleep(700);
  }
  void TearDown() override {
    for (QProcess* p : {&game_, &program_, &windowManager_}) test::EndProcess(*p);
  }
  QString Path(const QString& name) const { return dir_.path() + "/" + name; }
  // Binds profile p (1..5) of the factory profile files to the path.
  void Bind(int p, const QString& path) {
    const QString config = Path("config/q905");
    QDir().mkpath(Path("config"));  // q905ctl makes the last folder only
    QProcess ctl;
    ctl.setProcessEnvironment(environment_);
    ctl.start(Q905CTL_PATH, {"--emulate", "--config", config, "status"});
    ASSERT_TRUE(ctl.waitForFinished(10000));
    QFile file(config + QString("/Default%1.Q905").arg(p));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::optional<ProfileRecord> record = ParseProfile(file.readAll());
    file.close();
    ASSERT_TRUE(record);
    record->SetGamePath(path);
    record->UpdateChecksum();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(SerializeProfile(*record));
  }
  // Waits until the program's standard error has the text after the position.
  bool SaidWithin(const QString& text, int ms, qsizetype after = -1) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
      program_.waitForReadyRead(50);
      said_ += QString::fromLocal8Bit(program_.readAllStandardError());
      if (said_.lastIndexOf(text) > after) return true;
    }
    return false;
  }

  test::XvfbServer server_;
  QTemporaryDir dir_;
  QProcessEnvironment environment_;
  QProcess windowManager_;
  QProcess program_;
  QProcess game_;
  QString said_;
};

TEST_F(GameOnX, ABoundProgramOpeningItsWindowSwitchesTheProfile) {
  // Bound with different letter case: the comparison ignores it.
  Bind(3, QString(TINY_GAME_PATH).toUpper());
  program_.setReadChannel(QProcess::StandardError);
  program_.start(Q905_PATH, {"--emulate=" + Path("keyboard.state"), "--debug"});
  ASSERT_TRUE(program_.waitForStarted(5000));
  ASSERT_TRUE(SaidWithin("game switching watches the X11 window list", 15000)) << said_.toStdString();

  game_.start(TINY_GAME_PATH, {});
  ASSERT_TRUE(game_.waitForStarted(5000));
  ASSERT_TRUE(SaidWithin("selects profile 3 of device 0", 10000)) << said_.toStdString();
  // The switch is written to the keyboard after it was posted.
  const qsizetype at = said_.indexOf("selects profile 3");
  EXPECT_TRUE(SaidWithin("] OUT id=", 5000, at)) << said_.toStdString();
}

}  // namespace
}  // namespace q905
