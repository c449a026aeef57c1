#pragma once
// One run of q905ctl: the headless shell, the HID controller (hidraw, or the
// emulated keyboard with its state file), the keyboard object in a device
// table, and the claim of the keyboard.

#include "cli/CliOptions.h"
#include "cli/HeadlessShell.h"
#include "device/DeviceTable.h"
#include "keyboard/KeyboardDevice.h"

#include <memory>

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
  // Saves the emulator's state file when one was given.
  bool Finish(QString& error);

  KeyboardDevice& Keyboard() { return *keyboard_; }
  KeyboardModel& Model() { return model_; }
  HidController& Controller();
  // Plugged in, claimed, compatible and its settings loaded.
  bool KeyboardReady() const;
  // Why the keyboard cannot be used, for an error line.
  QString KeyboardProblem() const;
  // After a write: the keyboard is still there and holds the current profile.
  bool KeyboardHoldsCurrentProfile();

 private:
  CliOptions options_;
  HeadlessShell shell_;
  // Keyboard nodes that could not be opened, as "NODE: reason".
  QStringList refusedNodes_;
  std::unique_ptr<HidController> hidraw_;
  std::unique_ptr<EmulatedController> emulatedController_;
  std::unique_ptr<EmulatedKeyboard> emulatedKeyboard_;
  KeyboardModel model_;
  DeviceTable table_;
  KeyboardDevice* keyboard_ = nullptr;
};

}  // namespace q905::cli
