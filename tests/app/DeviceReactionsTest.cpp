// What the program does when the keyboard comes and goes: the emulated
// keyboard on the virtual clock, the real main window and tray offscreen.

#include "ShellFixture.h"
#include "app/ShellDialogs.h"
#include "macro/window/MacroWindow.h"
#include "sys/Paths.h"

#include <QTimer>

namespace q905 {
namespace {

class Reactions : public ShellFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BuildShell());
    StartReacting();
  }
  void Plug() {
    controller.Plug(keyboard);
    clock.RunPending();
  }
  void Unplug() {
    controller.Unplug(keyboard);
    clock.RunPending();
  }
};

TEST_F(Reactions, TheFirstKeyboardOpensTheWindowOnceAndTheLastOneLeavingHidesIt) {
  Plug();
  EXPECT_TRUE(tray->Connected());
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(start.showAtFirstDevice);
  EXPECT_TRUE(shell.GameSwitchingWanted());

  Unplug();
  EXPECT_FALSE(tray->Connected());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(shell.GameSwitchingWanted());

  Plug();  // the request was used up: the window stays in the tray
  EXPECT_TRUE(tray->Connected());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(Reactions, HideKeepsTheWindowClosedAtTheFirstKeyboard) {
  start.showAtFirstDevice = false;
  Plug();
  EXPECT_TRUE(tray->Connected());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(Reactions, WithoutATrayEveryArrivalOpensTheWindow) {
  start.noTray = true;
  Plug();
  EXPECT_TRUE(window->isVisible());
  Unplug();
  Plug();
  EXPECT_TRUE(window->isVisible());
}

// The last keyboard leaving closes the windows over the main window as
// their Cancel does: the macro manager returns "cancelled", nothing is kept.
TEST_F(Reactions, TheLastKeyboardLeavingCancelsTheWindowsOverTheMainWindow) {
  SetSkinsFolderOverride(QStringLiteral(Q905_SKINS_BUILD_DIR "/"));
  shellServices.SetWindows(window.get(), nullptr, nullptr);
  std::unique_ptr<MacroWindow> macroWindow = CreateMacroWindow(macros, shellServices, {});
  ConnectShellDialogs(shellServices, macroWindow.get(), nullptr);
  int otherCancels = 0;
  shellServices.AddWindowCancel([&otherCancels] { ++otherCancels; });
  Plug();
  ASSERT_TRUE(window->isVisible());

  MacroRecord record = MakeDefaultMacroRecord();
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(macroWindow->IsOpen());
    Unplug();
  });
  // Should the window stay, the test ends it rather than hang.
  QTimer::singleShot(3000, [&] {
    if (!macroWindow->IsOpen()) return;
    ADD_FAILURE() << "the macro manager stayed open";
    macroWindow->Finish(2);
  });
  EXPECT_EQ(macroWindow->OpenMacroWindow(QStringLiteral("skin_macro_manager.ini"), 3, record), 2);
  EXPECT_FALSE(macroWindow->isVisible());
  EXPECT_EQ(otherCancels, 1);
  EXPECT_FALSE(window->isVisible());
  SetSkinsFolderOverride(QString());
}

}  // namespace
}  // namespace q905
