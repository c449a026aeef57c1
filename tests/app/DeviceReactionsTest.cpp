// What the program does when the keyboard comes and goes: the emulated
// keyboard on the virtual clock, the real main window and tray offscreen.

#include "app/MainWindow.h"
#include "app/ShellSeams.h"
#include "app/ShellState.h"
#include "app/StartupState.h"
#include "app/Tray.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceTable.h"
#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "keyboard/KeyboardDevice.h"
#include "support/ConfigFolder.h"
#include "sys/VirtualClock.h"
#include "text/Language.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

class Reactions : public ::testing::Test {
 protected:
  void SetUp() override {
    StartLanguage(0x0409);
    MainWindowHooks hooks;
    hooks.formClose = [this] { return tray->FormClose(); };
    window = std::make_unique<TForm1>(devices, shell, start, std::move(hooks));
    tray = std::make_unique<TrayIcon>(devices, shell, start, *window, TrayHooks{});
    reactions = std::make_unique<AppDeviceReactions>(start, *window, *tray, shell);
    deviceShell.emplace(*reactions);
    controllerInstall.emplace(controller);
    devices.Append(std::make_unique<KeyboardDevice>(model, macros));
    ASSERT_TRUE(window->BuildMainWindow(QStringLiteral(Q905_SKINS_BUILD_DIR "/")));
    ConnectDeviceEvents(controller, devices);
    start.started = true;
    tray->SetReacting(true);
  }
  void TearDown() override {
    DisconnectDeviceEvents(controller);
    devices.Clear();
    ResetLanguageState();
  }
  void Plug() {
    controller.Plug(keyboard);
    clock.RunPending();
  }
  void Unplug() {
    controller.Unplug(keyboard);
    clock.RunPending();
  }

  test::ConfigFolder config;
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  StartupState start;
  ShellState shell;
  DeviceTable devices;
  MacroStore macros;
  KeyboardModel model;
  EmulatedController controller;
  EmulatedKeyboard keyboard;
  std::optional<ScopedInstall<HidController>> controllerInstall;
  std::unique_ptr<TForm1> window;
  std::unique_ptr<TrayIcon> tray;
  std::unique_ptr<AppDeviceReactions> reactions;
  std::optional<ScopedInstall<DeviceShell>> deviceShell;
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
