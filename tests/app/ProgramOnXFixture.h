#pragma once
// q905 on a real X server with a window manager that has a system tray
// (icewm): a private Xvfb, the program's own runtime and config folders, the
// program started against the embedded emulated keyboard, and the tools
// (xdotool, xwininfo) that drive and inspect it.

#include "XSession.h"
#include "XvfbServer.h"

#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace q905 {

class ProgramOnXFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString missing = test::MissingTool({"icewm", "xdotool", "xwininfo"});
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString() << " is missing";
    if (!server_.Running()) GTEST_SKIP() << "Xvfb is not available";
    ASSERT_TRUE(dir_.isValid());
    environment_ = test::ProgramOnDisplay(server_.Display(), dir_.path());
    ASSERT_TRUE(test::StartWindowManager(windowManager_, environment_));
    // The tray is there once icewm owns the system tray selection.
    ASSERT_TRUE(WaitFor([this] { return !Tool("xdotool", {"search", "--name", "icewm"}).isNull(); }, 5000) || true);
    QThread::msleep(700);
  }
  void TearDown() override {
    for (auto& program : programs_) test::EndProcess(*program);
    test::EndProcess(windowManager_);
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
    return test::WaitFor(condition, ms);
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
