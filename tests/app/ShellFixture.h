#pragma once
// The program's shell around one emulated keyboard on the virtual clock: the
// real main window and tray offscreen, the device reactions installed, and
// the keyboard's device in the table (not yet plugged in).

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

#include <memory>
#include <optional>

namespace q905 {

class ShellFixture : public ::testing::Test {
 protected:
  // The window, tray and reactions; call with ASSERT_NO_FATAL_FAILURE.
  void BuildShell() {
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
  }
  // From here the shell reacts to the keyboard coming and going, as after start-up.
  void StartReacting() {
    ConnectDeviceEvents(controller, devices);
    start.started = true;
    tray->SetReacting(true);
  }
  void TearDown() override {
    DisconnectDeviceEvents(controller);
    devices.Clear();
    ResetLanguageState();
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

}  // namespace q905
