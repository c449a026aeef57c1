// The firmware update as a user meets it: the emulated keyboard starts with
// older firmware, the badge offers the update, it runs from the update window
// and the keyboard comes back with the new version.

#include "e2e/Journey.h"

#include <QFile>

namespace q905::e2e {
namespace {

TEST_F(Journey, TheOfferedUpdateRunsFromTheUpdateWindowAndTheKeyboardComesBackNewer) {
  ASSERT_TRUE(Ctl({"devices"}).contains("firmware 1.03"));
  const QString trace = Path("trace.txt");
  QProcess& program = Start({"--debug"}, trace);
  const QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << Shot("firmware-start");

  Click(window, "skin_main.ini", "Update Tool");
  QString update;
  // The program's mapped window that is neither the main window nor the tray icon.
  const auto findUpdateWindow = [&] {
    for (const QString& id : Tool("xdotool", {"search", "--onlyvisible", "--classname", "q905"}).split('\n', Qt::SkipEmptyParts)) {
      const QRect g = Geometry(id);
      if (id != window && g.width() > 200 && g.width() < Geometry(window).width()) update = id;
    }
    return !update.isEmpty();
  };
  ASSERT_TRUE(WaitFor(findUpdateWindow, 5000)) << Shot("firmware-window");
  Click(update, "skin_update_hint.ini", "DeviceSel1");
  Click(update, "skin_update_hint.ini", "Update");

  // The keyboard leaves for its restart and is claimed again with 1.04.
  const auto backNewer = [&trace] {
    QFile file(trace);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("claim: 1209:0001 version 0104");
  };
  ASSERT_TRUE(WaitFor(backNewer, 30000)) << Shot("firmware-progress");
  // The update's last steps follow the claim. A quit that arrives in their
  // midst is not acted on until the update returns (known, not this
  // journey's subject), so the journey lets them finish.
  QThread::msleep(2000);
  Quit(program);
  EXPECT_TRUE(Ctl({"devices"}).contains("firmware 1.04, compatible"));
}

}  // namespace
}  // namespace q905::e2e
