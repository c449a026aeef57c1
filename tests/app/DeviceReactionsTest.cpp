// What the program does when the keyboard comes and goes: the emulated
// keyboard on the virtual clock, the real main window and tray offscreen.

#include "ShellFixture.h"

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

}  // namespace
}  // namespace q905
