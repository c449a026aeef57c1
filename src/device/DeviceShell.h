#pragma once
// What a device object itself reports to the program above it: a start-up
// failure of its definition and a pause of game switching. The program
// installs its own; without one, a headless default writes the message to
// stderr, so the device code runs in tools and tests.

#include "sys/Installed.h"
#include <QString>

namespace q905 {

class DeviceShell {
 public:
  virtual ~DeviceShell() = default;

  // A plain system message box, used for start-up failures; headless: stderr.
  virtual void ShowPlainMessage(const QString& text);
  // With remember, on becomes the wanted state.
  virtual void SetGameSwitching(bool on, bool remember) {}
};

// The installed shell (Installed<DeviceShell>), or the headless default.
DeviceShell& GetDeviceShell();

}  // namespace q905
