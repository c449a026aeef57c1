#pragma once
// What the device layer asks of the application shell: its reactions to
// devices arriving and leaving. The program's device-reaction module
// implements it; without one installed, a headless default answers
// (started, no windows, no tray) so the device code runs in tools and tests.

#include "sys/Installed.h"
#include <QString>

namespace q905 {

class DeviceTable;

class DeviceShell {
 public:
  virtual ~DeviceShell() = default;

  // Device events are ignored until start-up has finished.
  virtual bool IsStarted() { return true; }
  // A plain system message box, used for start-up failures; headless: stderr.
  virtual void ShowPlainMessage(const QString& text);

  // Reactions to device arrival and removal.
  virtual void SetTrayConnected(bool connected) {}
  // Makes the device current; fails for an index outside the table or a
  // device that is not usable. Headless: only the table's current index.
  virtual bool SelectDevice(DeviceTable& table, int index, bool force);
  // Tries the devices after the current one, wrapping, until one is selected.
  virtual bool SelectNextDevice(DeviceTable& table);
  virtual void RefreshDeviceCaptions() {}
  // Opens the main window when the start settings asked for it at the first
  // device, and drops that request.
  virtual void ShowMainWindowAtFirstDevice() {}
  virtual void CloseMainWindow() {}
  virtual void SetGameSwitching(bool on, bool remember) {}
  virtual void RecountFirmwareOffers() {}
  virtual void RefreshLightSyncDevices(int deviceTypeMask) {}
  // Every chosen device sends its tick report (-1 for all); the GUI shell
  // also restarts its light-sync timer. Headless: the tick reports only.
  virtual void SendTickCount(DeviceTable& table, int deviceIndex);
};

// The installed shell (Installed<DeviceShell>), or the headless default.
DeviceShell& GetDeviceShell();

}  // namespace q905
