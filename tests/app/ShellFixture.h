#pragma once
// The program's shell around one emulated keyboard on the virtual clock: the
// real main window and tray offscreen, the device reactions installed, and
// the keyboard service with its keyboard object (not yet plugged in).

#include "app/MainWindow.h"
#include "app/ShellSeams.h"
#include "app/ShellServices.h"
#include "app/ShellState.h"
#include "app/StartupState.h"
#include "app/Tray.h"
#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "keyboard/KeyboardDevice.h"
#include "session/KeyboardService.h"
#include "support/EmulatedService.h"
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
    window = std::make_unique<MainWindow>(devices, shell, start, std::move(hooks));
    tray = std::make_unique<TrayIcon>(devices, shell, start, *window, TrayHooks{});
    reactions = std::make_unique<AppDeviceReactions>(start, *window, *tray, shellServices);
    deviceShell.emplace(*reactions);
    service.SetDeviceReactions(*reactions);
    ASSERT_TRUE(service.CreateDevices());
    ASSERT_TRUE(window->BuildMainWindow(QStringLiteral(Q905_SKINS_BUILD_DIR "/")));
  }
  // From here the shell reacts to the keyboard coming and going, as after start-up.
  void StartReacting() {
    service.ConnectEvents();
    start.started = true;
    tray->SetReacting(true);
  }
  void TearDown() override {
    service.ReleaseDevices();
    ResetLanguageState();
  }

  test::ConfigFolder config;
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  StartupState start;
  ShellState shell;
  KeyboardService service{test::EmulatedService()};
  DeviceTable& devices = service.Devices();
  ShellServices shellServices{devices, shell};
  KeyboardModel& model = service.Model();
  MacroStore& macros = service.Macros();
  EmulatedController& controller = *service.EmulatorController();
  EmulatedKeyboard& keyboard = *service.Emulator();
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<TrayIcon> tray;
  std::unique_ptr<AppDeviceReactions> reactions;
  std::optional<ScopedInstall<DeviceShell>> deviceShell;
};

}  // namespace q905
