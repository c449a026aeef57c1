// A G key assigned from the assignment page: profile 3 chosen with the
// profile selector, mode 2 with the mode selector, "Volume +" from G1's
// menu, applied; after a real quit the saved keyboard holds it.

#include "e2e/Journey.h"

namespace q905::e2e {
namespace {

TEST_F(Journey, VolumeUpOnG1InMode2OfProfile3OutlivesTheProgram) {
  QProcess& program = Start({});
  const QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString() << Shot("assign-start");
  Click(window, "skin_main.ini", "Page3");

  // The selectors' menus open without a chosen entry: Down goes to the first.
  Click(window, "skin_main.ini", "Profile Select");
  Keys({"Down", "Down", "Down", "Return"});
  QThread::msleep(300);
  Click(window, "skin_main.ini", "Mode Select");
  Keys({"Down", "Down", "Return"});
  QThread::msleep(300);

  // G1's menu: past the macro manager, program and text entries to
  // "MultiMedia", then its seventh entry.
  Click(window, "Q905/skin_assignment.ini", "Macro Button1", true);
  Keys({"Down", "Down", "Down", "Down", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Return"});
  QThread::msleep(300);
  const std::string screen = Shot("assign-chosen");
  Click(window, "skin_main.ini", "Ok");
  ASSERT_TRUE(WaitFor([this] { return MainWindow().isEmpty(); }, 10000)) << Shot("assign-ok");

  Quit(program);
  const QString status = Ctl({"status"});
  EXPECT_TRUE(status.contains("active profile: 3 ")) << status.toStdString() << screen;
  EXPECT_TRUE(status.contains("current mode: 2\n")) << status.toStdString() << screen;
  EXPECT_TRUE(status.contains("G1: Volume +\n")) << status.toStdString() << screen;
}

}  // namespace
}  // namespace q905::e2e
