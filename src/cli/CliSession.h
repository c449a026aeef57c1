#pragma once
// One run of q905ctl and its composition root: it creates and owns the
// event pump, the HID controller (hidraw, or the emulated keyboard with its
// state file), the device table with the keyboard object, the keyboard
// model, the macro store and the text state, installs the process-wide ones
// for its lifetime, and claims the keyboard.

#include "cli/CliOptions.h"
#include "cli/HeadlessKeyboardUi.h"
#include "device/DeviceShell.h"
#include "device/FirmwareUpdateState.h"
#include "keyboard/KeyboardDevice.h"
#include "session/KeyboardService.h"
#include "sys/ConfigLock.h"
#include "sys/Installed.h"
#include "sys/QtEventPump.h"
#include "text/TextState.h"

#include <memory>
#include <optional>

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

  KeyboardService& Service() { return *service_; }
  KeyboardDevice& Keyboard() { return *service_->Keyboard(); }
  KeyboardModel& Model() { return service_->Model(); }
  HidController& Controller() { return *service_->Controller(); }
  // The embedded emulated keyboard with --emulate, else none.
  EmulatedKeyboard* Emulator() { return service_->Emulator(); }
  bool KeyboardReady() const { return service_->KeyboardReady(); }
  // Why the keyboard cannot be used, for an error line.
  QString KeyboardProblem() const { return service_->KeyboardProblem(); }
  // Matching keyboard nodes that could not be opened, with the way to allow access.
  bool HasRefusedNodes() const { return !service_->RefusedNodes().isEmpty(); }
  QString AccessProblem() const { return service_->AccessProblem(); }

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
  std::unique_ptr<KeyboardService> service_;
  QByteArray savedState_;  // what the state file holds
};

}  // namespace q905::cli
