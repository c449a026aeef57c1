// The lighting page: an effect from its menu, speed and brightness from the
// sliders and a basic colour swatch, kept by "Ok"; a drag over the colour
// panel only previews. The saved keyboard shows what "Ok" kept.

#include "e2e/Journey.h"

namespace q905::e2e {
namespace {

const char* const Page = "Q905/skin_backlight.ini";

TEST_F(Journey, OkKeepsTheLightingChosenOnThePage) {
  QProcess& program = Start({});
  QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString() << Shot("light-start");
  Click(window, "skin_main.ini", "Page2");

  // The fourth effect, "Meteor", has a speed and a colour.
  Click(window, Page, "Backlight Effect", true);
  Keys({"Down", "Down", "Down", "Down", "Return"});
  QThread::msleep(300);
  const QRect at = Geometry(window);
  const QRect speed = ItemRect(Page, "Speed", true);
  const QRect brightness = ItemRect(Page, "Brightness", true);
  ClickAt(at.x() + speed.right() - 2, at.y() + speed.center().y());
  ClickAt(at.x() + brightness.left() + 2, at.y() + brightness.center().y());
  Click(window, Page, "Basic Color2", true);
  // A drag across the colour panel previews another colour and stores none.
  const QRect panel = ItemRect(Page, "Color Select Panel", true).translated(at.topLeft());
  ASSERT_FALSE(panel.isNull());
  Tool("xdotool", {"mousemove", QString::number(panel.left() + 10), QString::number(panel.top() + 10)});
  Tool("xdotool", {"mousedown", "1"});
  for (int step = 1; step <= 4; ++step) {
    Tool("xdotool", {"mousemove", QString::number(panel.left() + 10 + step * panel.width() / 6),
                     QString::number(panel.top() + 10 + step * panel.height() / 6)});
    QThread::msleep(50);
  }
  Tool("xdotool", {"mouseup", "1"});
  QThread::msleep(300);
  const std::string chosen = Shot("light-chosen");
  Click(window, "skin_main.ini", "Ok");
  ASSERT_TRUE(WaitFor([this] { return MainWindow().isEmpty(); }, 10000)) << Shot("light-ok");

  Quit(program);
  const QString status = Ctl({"status"});
  EXPECT_TRUE(status.contains("mode 1 effect: 4 (")) << status.toStdString() << chosen;
  EXPECT_TRUE(status.contains("speed: 5\n")) << status.toStdString() << chosen;
  EXPECT_TRUE(status.contains("brightness: 0\n")) << status.toStdString() << chosen;
  EXPECT_TRUE(status.contains("colour: 2\n")) << status.toStdString() << chosen;
}

// A lighting edit goes to the keyboard as a live change; "Cancel" ends the
// live state, the keyboard takes back what it had stored, and the program
// re-reads it.
TEST_F(Journey, CancelThrowsALightingChangeAway) {
  QProcess& program = Start({});
  QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << Shot("cancel-start");
  Click(window, "skin_main.ini", "Page2");
  Click(window, Page, "Basic Color2", true);
  Click(window, "skin_main.ini", "Ok");
  ASSERT_TRUE(WaitFor([this] { return MainWindow().isEmpty(); }, 10000)) << Shot("cancel-ok");

  // Opened again by a second start: another colour, then "Cancel".
  QProcess& second = Start({});
  ASSERT_TRUE(second.waitForFinished(5000));
  window = WaitForMainWindow(5000);
  ASSERT_FALSE(window.isEmpty()) << Shot("cancel-again");
  Click(window, "skin_main.ini", "Page2");
  Click(window, Page, "Basic Color7", true);
  Click(window, "skin_main.ini", "Cancel");
  ASSERT_TRUE(WaitFor([this] { return MainWindow().isEmpty(); }, 10000)) << Shot("cancel-cancel");

  Quit(program);
  const QString status = Ctl({"status"});
  EXPECT_TRUE(status.contains("colour: 2\n")) << status.toStdString();
}

}  // namespace
}  // namespace q905::e2e
