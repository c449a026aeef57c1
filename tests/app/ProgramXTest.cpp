// q905 as a person meets it: on a real X server with a window manager that
// has a system tray (icewm), driven with xdotool and inspected with
// xwininfo, against the embedded emulated keyboard.

#include "ProgramOnXFixture.h"
#include "skin/Skin.h"
#include "sys/ConfigLock.h"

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

namespace q905 {
namespace {

// A pattern of xdotool: the whole title, not any title holding it.
const QString MainTitle = QStringLiteral("^Q905$");

class ProgramOnX : public ProgramOnXFixture {
 protected:
  // The main window's id while it is mapped, or an empty text.
  QString VisibleMainWindow() const {
    return Tool("xdotool", {"search", "--onlyvisible", "--name", MainTitle}).trimmed().section('\n', 0, 0);
  }
  // Clicks the middle of an item of the main skin, as the skin file places it.
  void ClickItem(const QString& window, const QString& item) {
    static const std::unique_ptr<Skin> skin =
        Skin::Create(QStringLiteral(Q905_SKINS_BUILD_DIR) + "/", "skin_main.ini", nullptr, {});
    ASSERT_TRUE(skin);
    const SkinItem* button = skin->FindItem(item);
    ASSERT_TRUE(button) << item.toStdString();
    const IntRect& r = button->MainPart.rect;
    const QRect at = Geometry(window);
    Tool("xdotool", {"mousemove", QString::number(at.x() + (r.left + r.right) / 2),
                     QString::number(at.y() + (r.top + r.bottom) / 2)});
    QThread::msleep(150);
    Tool("xdotool", {"click", "1"});
  }
  static bool Ended(QProcess& program, int ms) { return program.waitForFinished(ms); }
};

TEST_F(ProgramOnX, StartsIntoTheTrayWithItsShapedWindowAndASecondStartRaisesIt) {
  QProcess& first = Start({});
  ASSERT_TRUE(WaitFor([this] { return !VisibleMainWindow().isEmpty(); }, 10000))
      << first.readAllStandardError().toStdString();
  const QString window = VisibleMainWindow();
  const QString shape = Tool("xwininfo", {"-shape", "-id", window});
  EXPECT_TRUE(shape.contains("Window shape extents")) << shape.toStdString();
  EXPECT_FALSE(shape.contains("No window shape defined"));
  // The tray icon is a small mapped window of the program.
  const QStringList ours = Tool("xdotool", {"search", "--classname", "q905"}).split('\n', Qt::SkipEmptyParts);
  bool trayIcon = false;
  for (const QString& id : ours) {
    const QRect g = Geometry(id);
    if (g.width() > 0 && g.width() <= 64 && g.height() <= 64 && !Tool("xwininfo", {"-id", id}).contains("IsUnMapped"))
      trayIcon = true;
  }
  EXPECT_TRUE(trayIcon);

  // The skin's "Exit" hides the window; the program keeps running.
  ClickItem(window, "Exit");
  ASSERT_TRUE(WaitFor([this] { return VisibleMainWindow().isEmpty(); }, 5000));
  EXPECT_EQ(first.state(), QProcess::Running);

  // A second start ends within a second and brings the window back.
  QProcess& second = Start({});
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(Ended(second, 5000));
  EXPECT_LT(timer.elapsed(), 1000);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(WaitFor([this] { return !VisibleMainWindow().isEmpty(); }, 5000));
}

TEST_F(ProgramOnX, DestroyEndsTheRunningCopyWithItsStateSaved) {
  QProcess& first = Start({});
  ASSERT_TRUE(WaitFor([this] { return !VisibleMainWindow().isEmpty(); }, 10000));
  const QString window = VisibleMainWindow();
  // "Ok" applies, makes the profile active and hides the window.
  ClickItem(window, "Ok");
  ASSERT_TRUE(WaitFor([this] { return VisibleMainWindow().isEmpty(); }, 5000));
  // An uninstaller says "Destroy" without a display.
  environment_.remove("DISPLAY");
  QProcess& destroy = Start({"Destroy"});
  ASSERT_TRUE(Ended(destroy, 20000));
  EXPECT_EQ(destroy.exitCode(), 0) << destroy.readAllStandardError().toStdString();
  ASSERT_TRUE(Ended(first, 20000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  QFile state(StateFile());
  ASSERT_TRUE(state.open(QIODevice::ReadOnly));
  EXPECT_TRUE(state.readLine().startsWith("Q905-EMULATOR-STATE 1"));
}

// A quit that comes before the main loop runs (here while the program
// waits for a command's configuration lock) is not lost: the program ends
// at once, and Destroy need not wait out its 15 s.
TEST_F(ProgramOnX, DestroyDuringTheStartEndsTheProgramAtOnce) {
  ASSERT_TRUE(QDir().mkpath(Path("config/q905")));
  ConfigLock command = ConfigLock::Acquire(Path("config/q905"), ConfigLockHolder::Command, 0);
  ASSERT_TRUE(command.Held());
  QProcess& first = Start({});
  // The program listens for other starts before it takes the lock.
  QThread::msleep(1500);
  ASSERT_EQ(first.state(), QProcess::Running);
  environment_.remove("DISPLAY");
  QElapsedTimer timer;
  timer.start();
  QProcess& destroy = Start({"Destroy"});
  ASSERT_TRUE(Ended(destroy, 20000));
  EXPECT_LT(timer.elapsed(), 3000);
  EXPECT_EQ(destroy.exitCode(), 0) << destroy.readAllStandardError().toStdString();
  ASSERT_TRUE(Ended(first, 5000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
}

TEST_F(ProgramOnX, TheSessionEndingQuitsInOrderAndSavesTheState) {
  QProcess& program = Start({});
  ASSERT_TRUE(WaitFor([this] { return !VisibleMainWindow().isEmpty(); }, 10000));
  ASSERT_FALSE(QFileInfo::exists(StateFile()));
  program.terminate();  // SIGTERM, as at the end of a session
  ASSERT_TRUE(Ended(program, 10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(QFileInfo::exists(StateFile()));
}

TEST_F(ProgramOnX, DestroyDeleteRemovesTheConfiguration) {
  QProcess& first = Start({});
  ASSERT_TRUE(WaitFor([this] { return !VisibleMainWindow().isEmpty(); }, 10000));
  const QString folder = Path("config/q905");
  ASSERT_TRUE(QFileInfo::exists(folder + "/Default1.Q905"));
  QProcess& destroy = Start({"DestroyDelete", "Destroy"});
  ASSERT_TRUE(Ended(destroy, 20000));
  ASSERT_TRUE(Ended(first, 20000));
  EXPECT_FALSE(QFileInfo::exists(folder))
      << QDir(folder).entryList(QDir::AllEntries | QDir::Hidden).join(' ').toStdString();

  // "DestroyDelete" alone starts the program and deletes nothing.
  QProcess& again = Start({"DestroyDelete"});
  ASSERT_TRUE(WaitFor([this] { return !VisibleMainWindow().isEmpty(); }, 10000));
  EXPECT_EQ(again.state(), QProcess::Running);
  QProcess& quit = Start({"Destroy"});
  ASSERT_TRUE(Ended(quit, 20000));
  ASSERT_TRUE(Ended(again, 20000));
  EXPECT_TRUE(QFileInfo::exists(folder + "/Default1.Q905"));
}

TEST_F(ProgramOnX, HideKeepsTheWindowUnmappedWhileTheTrayIconIsThere) {
  QProcess& program = Start({"Hide"});
  // The tray icon is the program's one mapped window.
  ASSERT_TRUE(WaitFor(
      [this] {
        return !Tool("xdotool", {"search", "--onlyvisible", "--classname", "q905"}).trimmed().isEmpty();
      },
      10000));
  // Long enough for the keyboard to be claimed, which opens the window without "Hide".
  QThread::msleep(1500);
  EXPECT_TRUE(VisibleMainWindow().isEmpty());
  EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(ProgramOnX, TheFirstClickOnAJustRaisedWindowActs) {
  Start({});
  ASSERT_TRUE(WaitFor([this] { return !VisibleMainWindow().isEmpty(); }, 10000));
  const QString window = VisibleMainWindow();
  // Another window takes the focus, then the first click on "Exit" must act.
  QProcess other;
  other.setProcessEnvironment(environment_);
  other.start("xmessage", {"-geometry", "+0+0", "other"});
  if (!other.waitForStarted(3000)) GTEST_SKIP() << "xmessage is missing";
  QThread::msleep(800);
  ClickItem(window, "Exit");
  EXPECT_TRUE(WaitFor([this] { return VisibleMainWindow().isEmpty(); }, 5000));
  other.kill();
  other.waitForFinished(2000);
}

// The main window's title and class as the window manager and task bar see them.
TEST_F(ProgramOnX, TheMainWindowIsTitledQ905WithTheClassQ905) {
  Start({});
  ASSERT_TRUE(WaitFor([this] { return !VisibleMainWindow().isEmpty(); }, 10000));
  const QString properties = Tool("xprop", {"-id", VisibleMainWindow(), "WM_NAME", "WM_CLASS"});
  EXPECT_TRUE(properties.contains("WM_NAME(STRING) = \"Q905\"") ||
              properties.contains("WM_NAME(UTF8_STRING) = \"Q905\""))
      << properties.toStdString();
  EXPECT_TRUE(properties.contains("WM_CLASS(STRING) = \"q905\", \"q905\"")) << properties.toStdString();
}

// Each dialog the main window opens is transient for it (no task-bar entry
// of its own), centred on it and on the screen as a whole.
TEST_F(ProgramOnX, DialogsAreTransientForTheMainWindowAndCentredOnIt) {
  for (const char* opener : {"Profile Management", "Light Sync", "Update Button", "RESET DEFAULT"}) {
    SCOPED_TRACE(opener);
    QProcess& program = Start({});
    ASSERT_TRUE(WaitFor([this] { return !VisibleMainWindow().isEmpty(); }, 10000));
    const QString main = VisibleMainWindow();
    QThread::msleep(500);
    ClickItem(main, QString::fromLatin1(opener));
    QString dialog;
    ASSERT_TRUE(WaitFor(
        [&] {
          for (const QString& id :
               Tool("xdotool", {"search", "--onlyvisible", "--classname", "q905"}).split('\n', Qt::SkipEmptyParts))
            if (id != main && Geometry(id).width() > 100) dialog = id;
          return !dialog.isEmpty();
        },
        5000));
    const QString transient = Tool("xprop", {"-id", dialog, "WM_TRANSIENT_FOR"});
    const QString owner = QRegularExpression("window id # (0x[0-9a-f]+)").match(transient).captured(1);
    EXPECT_EQ(owner.toULongLong(nullptr, 16), main.toULongLong()) << transient.toStdString();
    const QRect outer = Geometry(main), inner = Geometry(dialog);
    EXPECT_LE(std::abs(outer.center().x() - inner.center().x()), 12) << inner.x() << "," << inner.y();
    EXPECT_LE(std::abs(outer.center().y() - inner.center().y()), 40) << inner.x() << "," << inner.y();
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(inner)) << inner.x() << "," << inner.y();
    program.kill();
    program.waitForFinished(3000);
  }
}

}  // namespace
}  // namespace q905
