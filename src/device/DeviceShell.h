#pragma once
// What the device layer asks of the application shell. The GUI shell
// implements this interface; without one installed, a headless default
// answers (started, no windows, no tray) so the device code runs in tools
// and tests.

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

// The installed shell, or the headless default.
DeviceShell& GetDeviceShell();
// The caller keeps the shell alive; nullptr goes back to the default.
void InstallDeviceShell(DeviceShell* shell);

// Forwarders to the installed shell.
namespace device_shell {
inline bool IsStarted() { return GetDeviceShell().IsStarted(); }
inline void ShowPlainMessage(const QString& text) { GetDeviceShell().ShowPlainMessage(text); }
inline void SetTrayConnected(bool connected) { GetDeviceShell().SetTrayConnected(connected); }
inline bool SelectDevice(DeviceTable& table, int index, bool force) {
  return GetDeviceShell().SelectDevice(table, index, force);
}
inline bool SelectNextDevice(DeviceTable& table) { return GetDeviceShell().SelectNextDevice(table); }
inline void RefreshDeviceCaptions() { GetDeviceShell().RefreshDeviceCaptions(); }
inline void ShowMainWindowAtFirstDevice() { GetDeviceShell().ShowMainWindowAtFirstDevice(); }
inline void CloseMainWindow() { GetDeviceShell().CloseMainWindow(); }
inline void SetGameSwitching(bool on, bool remember) { GetDeviceShell().SetGameSwitching(on, remember); }
inline void RecountFirmwareOffers() { GetDeviceShell().RecountFirmwareOffers(); }
inline void RefreshLightSyncDevices(int mask) { GetDeviceShell().RefreshLightSyncDevices(mask); }
inline void SendTickCount(DeviceTable& table, int deviceIndex) { GetDeviceShell().SendTickCount(table, deviceIndex); }
}  // namespace device_shell

}  // namespace q905
