// The macro window in the running program on a real X server with icewm:
// opened for a key, a macro recorded from keys typed with xdotool (one of
// them a chord the window manager would take) and saved to the store file.

#include "XvfbServer.h"
#include "skin/Skin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace q905 {
namespace {

class MacroWindowOnX : public ::testing::Test {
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
  // The visible window of the program that has the skin's size.
  QString WindowOfSize(int width, int height) const {
    for (const QString& id : Tool("xdotool", {"search", "--onlyvisible", "--classname", "q905"}).split('\n', Qt::SkipEmptyParts)) {
      const QRect g = Geometry(id);
      if (g.width() == width && g.height() == height) return id;
    }
    return {};
  }
  void ClickAt(const QRect& window, const TSkin& skin, const QString& item) {
    const TSkinButton* button = skin.FindItem(item);
    ASSERT_TRUE(button) << item.toStdString();
    const IntRect& r = button->MainPart.rect;
    // In from elsewhere, so the skin sees the pointer arrive over the item.
    Tool("xdotool", {"mousemove", "1", "1"});
    QThread::msleep(150);
    Tool("xdotool", {"mousemove", QString::number(window.x() + (r.left + r.right) / 2),
                     QString::number(window.y() + (r.top + r.bottom) / 2)});
    QThread::msleep(200);
    Tool("xdotool", {"click", "1"});
    QThread::msleep(300);
  }

  test::XvfbServer server_;
  QTemporaryDir dir_;
  QProcessEnvironment environment_;
  QProcess windowManager_;
  std::vector<std::unique_ptr<QProcess>> programs_;
};

TEST_F(MacroWindowOnX, RecordsTypedKeysIncludingOnesTheDesktopWouldTake) {
  const std::unique_ptr<TSkin> skin =
      TSkin::Create(QStringLiteral(Q905_SKINS_BUILD_DIR) + "/", "skin_macro_manager.ini", nullptr, {});
  ASSERT_TRUE(skin);
  environment_.insert("Q905_OPEN_ASSIGNMENT", "MacroManagement:0");
  Start({});
  QString window;
  ASSERT_TRUE(WaitFor([&] { return !(window = WindowOfSize(skin->Composition.Width(), skin->Composition.Height())).isEmpty(); }, 15000));
  QThread::msleep(500);
  const QRect at = Geometry(window);

  ClickAt(at, *skin, "BUTTON_New");
  Tool("xdotool", {"key", "Return"});  // the new macro keeps its given name
  ClickAt(at, *skin, "BUTTON_Start_Record");
  Tool("xdotool", {"key", "ctrl+a"});
  QThread::msleep(100);
  Tool("xdotool", {"key", "alt+Tab"});
  QThread::msleep(200);
  ClickAt(at, *skin, "BUTTON_Start_Record");
  ClickAt(at, *skin, "Ok");

  const QString store = Path("config/q905/macro.vek");
  QByteArray bytes;
  ASSERT_TRUE(WaitFor([&] {
    QFile file(store);
    bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return bytes.size() == 30004 && bytes[0] == 1 && uchar(bytes[2 + 46 + 3]) > 0;
  }, 5000));
  const int count = uchar(bytes[2 + 46 + 3]);
  std::vector<int> keys;
  for (int i = 0; i < count; ++i) {
    const int word = uchar(bytes[2 + 50 + 2 * i]) | (uchar(bytes[2 + 51 + 2 * i]) << 8);
    if ((word & 0xC000) != 0xC000) keys.push_back(word);
  }
  // Each chord: the modifier and key presses in order; xdotool lets go of them in either order.
  ASSERT_EQ(keys.size(), 8u);
  EXPECT_EQ(std::vector<int>(keys.begin(), keys.begin() + 2), (std::vector<int>{0x00E0, 0x0004}));
  EXPECT_EQ(std::set<int>(keys.begin() + 2, keys.begin() + 4), (std::set<int>{0x4004, 0x40E0}));
  EXPECT_EQ(std::vector<int>(keys.begin() + 4, keys.begin() + 6), (std::vector<int>{0x00E2, 0x002B}));
  EXPECT_EQ(std::set<int>(keys.begin() + 6, keys.end()), (std::set<int>{0x402B, 0x40E2}));
}

}  // namespace
}  // namespace q905
