// The first start with no configuration: the tray icon, the main window with
// the keyboard's versions in its captions, the language switched to
// Portuguese and back, and a quit from the tray's menu.

#include "e2e/Journey.h"

#include <QFileInfo>
#include <QSet>

namespace q905::e2e {
namespace {

int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return int(colours.size());
}

TEST_F(Journey, AFirstStartSpeaksPortugueseOnRequestAndQuitsFromTheTray) {
  ASSERT_FALSE(QFileInfo::exists(ConfigFolder()));
  QProcess& program = Start({});
  const QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString() << Shot("first-start");
  EXPECT_FALSE(TrayIcon().isEmpty()) << Shot("first-tray");
  EXPECT_TRUE(QFileInfo::exists(ConfigFolder() + "/Default1.Q905"));

  PointerAway();
  const QImage english = Picture(window);
  if (english.isNull()) GTEST_SKIP() << "ImageMagick's import is missing";
  // The version line carries text once the keyboard answered.
  EXPECT_GT(DistinctColours(english.copy(ItemRect("skin_main.ini", "SW/FW Version"))), 4) << Shot("first-versions");

  // English first in the language menu, Portuguese second.
  Click(window, "skin_main.ini", "Language");
  Keys({"Down", "Down", "Return"});
  EXPECT_TRUE(WaitFor([this] { return Setting("config_main.ini", "Language") == "3"; }, 5000))
      << Shot("first-portuguese");
  PointerAway();
  const QImage portuguese = Picture(window);
  for (const char* item : {"Language", "Apply", "Cancel", "Reset"})
    EXPECT_NE(portuguese.copy(ItemRect("skin_main.ini", item)), english.copy(ItemRect("skin_main.ini", item))) << item;

  Click(window, "skin_main.ini", "Language");
  Keys({"Down", "Return"});
  EXPECT_TRUE(WaitFor([this] { return Setting("config_main.ini", "Language") == "0"; }, 5000)) << Shot("first-english");
  PointerAway();
  const QImage back = Picture(window);
  for (const char* item : {"Language", "Apply", "Cancel", "Reset", "HW Version"})
    EXPECT_EQ(back.copy(ItemRect("skin_main.ini", item)), english.copy(ItemRect("skin_main.ini", item))) << item;

  // The tray's menu: "Configuration", then "Exit" past the separator.
  const QRect tray = Geometry(TrayIcon());
  ClickAt(tray.center().x(), tray.center().y(), 3);
  Keys({"Down", "Down", "Return"});
  ASSERT_TRUE(program.waitForFinished(10000)) << Shot("first-quit");
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(Ctl({"status"}).startsWith("device: "));
}

}  // namespace
}  // namespace q905::e2e
