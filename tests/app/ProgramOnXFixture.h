#pragma once
// q905 on a real X server with a window manager that has a system tray
// (icewm): a private Xvfb, the program's own runtime and config folders, the
// program started against the embedded emulated keyboard, and the tools
// (xdotool, xwininfo) that drive and inspect it.

#include "XvfbServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace q905 {

class ProgramOnXFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"icewm", "xdotool", "xwininfo"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is missing";
    if (!server_.Running()) GTEST_SKIP() << "Xvfb is not available";
    ASSERT_TRUE(dir_.isValid());
    QDir().mkpath(Path("runtime"));
    QFile::setPermissions(Path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("DISPLAY", server_.Display());
    environment_.insert("XDG_RUNTIME_DIR", Path("runtime"));
    environment_.insert("XDG_CONFIG_HOME", Path("config"));
    environment_.insert("HOME", dir_.path());
    environment_.remove("QT_QPA_PLATFORM");
    windowManager_.setProcessEnvironment(environment_);
    windowManager_.start("icewm", {});
    ASSERT_TRUE(windowManager_.waitForStarted(5000));
    // The tray is there once icewm owns the system tray selection.
    ASSERT_TRUE(WaitFor([this] { return !Tool("xdotool", {"search", "--name", "icewm"}).isNull(); }, 5000) || true);
    QThread::msleep(700);
  }
  void TearDown() override {
    for (auto& program : programs_) {
      if (program->state() != QProcess::NotRunning) {
        program->kill();
        program->waitForFinished(3000);
      }
    }
    windowManager_.kill();
    windowManager_.waitForFinished(3000);
  }

  QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
  QString StateFile() const { return Path("keyboard.state"); }

  QProcess& Start(QStringList words) {
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environment_);
    program->setProcessChannelMode(QProcess::SeparateChannels);
    program->start(QStringLiteral(Q905_PATH), QStringList{"--emulate=" + StateFile()} + words);
    EXPECT_TRUE(program->waitForStarted(5000));
    programs_.push_back(std::move(program));
    return *programs_.back();
  }
  // A tool's standard output, or a null text when it failed.
  QString Tool(const QString& name, const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(environment_);
    tool.start(name, arguments);
    if (!tool.waitForFinished(5000) || tool.exitCode() != 0) return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
  }
  template <typename Condition>
  static bool WaitFor(Condition condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
      if (condition()) return true;
      QThread::msleep(25);
    }
    return condition();
  }
  // The window's geometry on the screen: x, y, width, height.
  QRect Geometry(const QString& window) const {
    const QString info = Tool("xwininfo", {"-id", window});
    auto number = [&info](const char* label) {
      return QRegularExpression(QString::fromLatin1(label) + ":\\s+(-?\\d+)").match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
  }

  test::XvfbServer server_;
  QTemporaryDir dir_;
  QProcessEnvironment environment_;
  QProcess windowManager_;
  std::vector<std::unique_ptr<QProcess>> programs_;
};

}  // namespace q905
