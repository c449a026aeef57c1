#pragma once
// One run of q905ctl and its composition root: it creates and owns the
// event pump, the HID controller (hidraw, or the emulated keyboard with its
// state file), the device table with the keyboard object, the keyboard
// model, the macro store and the text state, installs the process-wide ones
// for its lifetime, and claims the keyboard.

#include "cli/CliOptions.h"
#include "cli/HeadlessKeyboardUi.h"
#include "device/DeviceShell.h"
#include "device/DeviceTable.h"
#include "device/FirmwareUpdateState.h"
#include "keyboard/KeyboardDevice.h"
#include "macro/MacroStore.h"
#include "sys/ConfigLock.h"
#include "sys/Installed.h"
#include "sys/QtEventPump.h"
#include "text/TextState.h"
#include "update/FirmwareService.h"

#include <memory>
#include <optional>

namespace q905 {
class EmulatedController;
class EmulatedKeyboard;
}  // namespace q905

namespace q905::cli {

class CliSession {
 public:
  explicit CliSession(const CliOptions& options);
  ~CliSession();
  CliSession(const CliSession&) = delete;
  CliSession& operator=(const CliSession&) = delete;

  // Sets everything up and claims the keyboard when one is there. False,
  // with the reason, when the emulator's state file cannot be used.
  bool Start(QString& error);
  // After the command with its exit status: says on stderr which damaged
  // files were reset, turns a file that could not be written into a failure,
  // and saves the emulator's state file when one was given and the
  // keyboard's state changed. The final exit status.
  int Finish(int status, QString& error);

  KeyboardDevice& Keyboard() { return *keyboard_; }
  KeyboardModel& Model() { return model_; }
  MacroStore& Macros() { return macros_; }
  HidController& Controller();
  // The embedded emulated keyboard with --emulate, else none.
  EmulatedKeyboard* Emulator() { return emulatedKeyboard_.get(); }
  // Plugged in, claimed, compatible and its settings loaded.
  bool KeyboardReady() const;
  // Why the keyboard cannot be used, for an error line.
  QString KeyboardProblem() const;
  // After a write: the keyboard is still there and holds the current profile.
  bool KeyboardHoldsCurrentProfile();
  // Why a write to the keyboard did not arrive, for an error line.
  QString WriteProblem() const;
  // Matching keyboard nodes that could not be opened, with the way to allow access.
  bool HasRefusedNodes() const { return !refusedNodes_.isEmpty(); }
  QString AccessProblem() const;

 private:
  bool LockConfigFolder(QString& error);

  CliOptions options_;
  bool debugBefore_ = false;
  // Held from the first read of the configuration folder to the last write.
  ConfigLock configLock_;
  // Held from the state file's read to its save.
  ConfigLock stateLock_;
  // Process-wide services, installed while the session lives. The device
  // reactions and the text shell are the headless defaults.
  QtEventPump pump_;
  ScopedInstall<EventPump> pumpInstall_{pump_};
  TextState texts_;
  ScopedInstall<TextState> textsInstall_{texts_};
  FirmwareUpdateState firmwareUpdate_;
  ScopedInstall<FirmwareUpdateState> firmwareUpdateInstall_{firmwareUpdate_};
  HeadlessKeyboardUi ui_;
  ScopedInstall<KeyboardUi> uiInstall_{ui_};
  std::optional<ScopedInstall<HidController>> controllerInstall_;
  // The built-in firmware image, and with --emulate the emulator's own.
  InstalledFirmwareSource firmwareSource_;
  ScopedInstall<BuiltInFirmwareSource> firmwareSourceInstall_{firmwareSource_};
  EmulatedFirmware emulatedFirmware_;
  std::optional<ScopedInstall<EmulatedFirmware>> emulatedFirmwareInstall_;
  // Keyboard nodes that could not be opened, as "NODE: reason".
  QStringList refusedNodes_;
  std::unique_ptr<HidController> hidraw_;
  std::unique_ptr<EmulatedController> emulatedController_;
  std::unique_ptr<EmulatedKeyboard> emulatedKeyboard_;
  QByteArray savedState_;  // what the state file holds
  MacroStore macros_;
  KeyboardModel model_;
  DeviceTable table_;
  KeyboardDevice* keyboard_ = nullptr;
  bool claimedAtStart_ = false;
};

}  // namespace q905::cli
