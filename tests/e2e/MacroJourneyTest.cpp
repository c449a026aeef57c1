// A macro recorded from typed keys in the macro manager opened from G2's
// menu, named, kept with its "Ok" and applied: the saved keyboard plays it
// from G2, and q905ctl exports it and imports it again.

#include "e2e/Journey.h"

#include "skin/Skin.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace q905::e2e {
namespace {

TEST_F(Journey, AMacroTypedInTheManagerGoesOntoG2) {
  const std::unique_ptr<Skin> manager =
      Skin::Create(QStringLiteral(Q905_SKINS_BUILD_DIR) + "/", "skin_macro_manager.ini", nullptr, {});
  ASSERT_TRUE(manager);
  QProcess& program = Start({});
  const QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString() << Shot("macro-start");
  Click(window, "skin_main.ini", "Page3");
  Click(window, "Q905/skin_assignment.ini", "Macro Button2", true);
  Keys({"Down", "Return"});  // the macro manager, first of the menu

  QString dialog;
  const QSize managerSize(manager->Composition.Width(), manager->Composition.Height());
  ASSERT_TRUE(WaitFor([&] { return !(dialog = WindowOfSize(managerSize)).isEmpty(); }, 5000)) << Shot("macro-manager");
  QThread::msleep(300);
  Click(dialog, "skin_macro_manager.ini", "BUTTON_New");
  QThread::msleep(300);
  Keys({"ctrl+a"});
  Tool("xdotool", {"type", "Walk"});
  Keys({"Return"});
  QThread::msleep(300);
  Click(dialog, "skin_macro_manager.ini", "BUTTON_Start_Record");
  // alt+Tab would go to the window manager without the recording.
  Keys({"w", "a", "alt+Tab"});
  Click(dialog, "skin_macro_manager.ini", "BUTTON_Start_Record");
  const std::string recorded = Shot("macro-recorded");
  Click(dialog, "skin_macro_manager.ini", "Ok");
  QThread::msleep(300);
  Click(window, "skin_main.ini", "Ok");
  ASSERT_TRUE(WaitFor([this] { return MainWindow().isEmpty(); }, 10000)) << Shot("macro-ok");

  Quit(program);
  const QString status = Ctl({"status"});
  EXPECT_TRUE(status.contains(QRegularExpression("\nG2: [^\n]*Walk"))) << status.toStdString() << recorded;
  EXPECT_TRUE(Ctl({"macro", "list"}).contains("Walk")) << recorded;
  const QString file = Path("walk.macro");
  Ctl({"macro", "export", "Walk", file});
  ASSERT_TRUE(QFileInfo::exists(file));
  Ctl({"macro", "import", file});
  const QString list = Ctl({"macro", "list"});
  EXPECT_GE(list.count("Walk"), 2) << list.toStdString();
}

}  // namespace
}  // namespace q905::e2e
