#pragma once
// The composition root of q905: it creates and owns everything the program
// runs on (the event pump, the HID controller, the device table with the
// keyboard object, the keyboard model, the macro store, the text state, the
// windows and the tray), installs the process-wide services for its
// lifetime, and runs the start-up, the message loop and the shutdown in
// their fixed order.

#include "app/LightSync.h"
#include "app/AppPageServices.h"
#include "app/AssignmentMenus.h"
#include "app/ControlRegistry.h"
#include "app/ShellServices.h"
#include "app/ShellState.h"
#include "app/StartOptions.h"
#include "app/StartupState.h"
#include "device/DeviceTable.h"
#include "device/FirmwareUpdateState.h"
#include "keyboard/KeyboardModel.h"
#include "keyboard/pages/KeyboardPageSet.h"
#include "macro/MacroStore.h"
#include "session/KeyboardService.h"
#include "sys/ConfigLock.h"
#include "sys/Installed.h"
#include "sys/QtEventPump.h"
#include "text/TextState.h"

#include <memory>

namespace q905::sdk {
class ServerControl;
}
#include <optional>

namespace q905 {

class AccessNotice;
class AppDeviceReactions;
class SignalNotifier;
class GameSwitcher;
class KeyboardBus;
class ServiceFollower;
class DesktopLauncher;
class KeyActions;
class XTestTyping;
class AppKeyboardUi;
class AppRecaption;
class AppSkinShell;
class SingleInstance;
class MainWindow;
class MessageBox;
class SettingDialog;
class TextDialog;
class MacroWindow;
class TrayIcon;
class UpdateSupport;
class XkbKeyNames;
class XkbRepeatSettings;
struct InstanceMessage;

class Application {
 public:
  explicit Application(const StartOptions& options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Start-up, the message loop until a real quit, and the shutdown; the
  // process's exit status.
  int Run();
  // The start word "Destroy" on its own: tells a running copy to quit and
  // waits for it. Needs no display, only a Qt core application.
  static int Destroy(bool deleteConfiguration);

 private:
  // The start-up checks: false when this copy does not start.
  bool StartupChecks();
  bool CreateDevices();
  // Macro manager, message box, setting dialog with its text-entry page,
  // update window.
  void CreateDialogs();
  void StartRoutine();
  void Shutdown();
  void OnInstanceMessage(const InstanceMessage& message);
  void DeleteConfiguration();
  void SaveEmulatorState();
  // Files that could not be written and damaged files that were reset, in the notice box.
  void ReportFileProblems();

  StartOptions options_;
  StartupState start_;
  QtEventPump pump_;
  ScopedInstall<EventPump> pumpInstall_{pump_};
  TextState texts_;
  ScopedInstall<TextState> textsInstall_{texts_};
  FirmwareUpdateState firmware_;
  ScopedInstall<FirmwareUpdateState> firmwareInstall_{firmware_};
  ShellState shell_;
  std::unique_ptr<XkbKeyNames> keyNames_;
  std::unique_ptr<XkbRepeatSettings> repeat_;
  std::unique_ptr<SingleInstance> instance_;
  ConfigLock configLock_;
  ConfigLock stateLock_;  // of the emulator state file, for the whole run
  std::unique_ptr<AccessNotice> accessNotice_;
  // Its devices are released in Shutdown, before anything below goes.
  KeyboardService service_;
  DeviceTable& devices_ = service_.Devices();
  KeyboardModel& model_ = service_.Model();
  MacroStore& macros_ = service_.Macros();
  ControlRegistry controls_;
  ShellMenuSet menus_;
  ShellServices shellServices_{devices_, shell_};
  AppPageServices pageServices_{controls_, menus_, shellServices_};
  WidgetPagesMaker pagesMaker_;
  ScopedInstall<PageServices> pageServicesInstall_{pageServices_};
  ScopedInstall<KeyboardPagesMaker> pagesMakerInstall_{pagesMaker_};
  std::unique_ptr<MainWindow> mainWindow_;
  std::unique_ptr<MessageBox> messageBox_;
  std::unique_ptr<SettingDialog> settingDialog_;
  std::unique_ptr<MacroWindow> macroWindow_;
  std::unique_ptr<TextDialog> textDialog_;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<AppKeyboardUi> keyboardUi_;
  std::unique_ptr<AppSkinShell> skinShell_;
  std::unique_ptr<AppRecaption> recaption_;
  std::unique_ptr<AppDeviceReactions> reactions_;
  std::unique_ptr<SignalNotifier> quitSignals_;
  std::unique_ptr<SignalNotifier> plugToggle_;
  std::unique_ptr<UpdateSupport> update_;
  std::unique_ptr<XTestTyping> typing_;
  std::unique_ptr<DesktopLauncher> launcher_;
  std::unique_ptr<KeyActions> keyActions_;
  std::unique_ptr<GameSwitcher> gameSwitcher_;
  std::unique_ptr<ServiceFollower> follower_;  // the windows follow the service's changes
  std::unique_ptr<KeyboardBus> bus_;
  LightSyncStore lightSync_;
  std::unique_ptr<LightSyncTicker> lightSyncTicker_;
  std::unique_ptr<sdk::ServerControl> openRgb_;  // listens with [OpenRGB] Server=1
  bool installed_ = false;
  bool skinScrollBars_ = false;  // the skin's scroll-bar picture loaded
  int exitStatus_ = 0;           // of a start that does not run: 0 for a second start or Destroy
};

}  // namespace q905
