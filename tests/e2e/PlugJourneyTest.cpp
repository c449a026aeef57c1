// The keyboard's cable pulled and put back while the main window is open,
// through the emulator's SIGUSR1 hook: the window hides, the tray shows the
// unplugged icon, and after the plug-in "Configuration" opens the window on
// unchanged settings.

#include "e2e/Journey.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <map>

namespace q905::e2e {
namespace {

std::map<QString, QByteArray> Profiles(const QString& folder) {
  std::map<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList({"*.Q905"}, QDir::Files)) {
    QFile file(folder + '/' + name);
    if (file.open(QIODevice::ReadOnly)) files[name] = file.readAll();
  }
  return files;
}

TEST_F(Journey, UnpluggingHidesTheWindowAndThePlugInBringsTheTrayBack) {
  QProcess& program = Start({});
  const QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString() << Shot("plug-start");
  const QString tray = TrayIcon();
  ASSERT_FALSE(tray.isEmpty()) << Shot("plug-tray");
  PointerAway();
  const QImage connected = Picture(tray);
  const auto profiles = Profiles(ConfigFolder());
  ASSERT_FALSE(profiles.empty());

  ASSERT_EQ(::kill(pid_t(program.processId()), SIGUSR1), 0);
  EXPECT_TRUE(WaitFor([this] { return MainWindow().isEmpty(); }, 5000)) << Shot("plug-out");
  if (!connected.isNull())
    EXPECT_TRUE(WaitFor([&] { return Picture(tray) != connected; }, 5000)) << Shot("plug-out-tray");
  EXPECT_EQ(program.state(), QProcess::Running);

  ASSERT_EQ(::kill(pid_t(program.processId()), SIGUSR1), 0);
  if (!connected.isNull())
    EXPECT_TRUE(WaitFor([&] { return Picture(tray) == connected; }, 5000)) << Shot("plug-in-tray");
  QThread::msleep(500);
  EXPECT_TRUE(MainWindow().isEmpty()) << "the plug-in alone opens no window";
  // The tray's menu opens with no entry chosen: Down is "Configuration".
  const QRect at = Geometry(tray);
  ClickAt(at.center().x(), at.center().y(), 3);
  Keys({"Down", "Return"});
  EXPECT_FALSE(WaitForMainWindow(5000).isEmpty()) << Shot("plug-configuration");
  EXPECT_EQ(Profiles(ConfigFolder()), profiles);

  Quit(program);
  EXPECT_TRUE(Ctl({"status"}).startsWith("device: "));
}

}  // namespace
}  // namespace q905::e2e
