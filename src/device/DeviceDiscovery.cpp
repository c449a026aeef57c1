/*
 * Turns the HID controller's two events into work on the device table. On a device change, each
 * object in the table refreshes its claim, and the collected results decide how the shell selects
 * a device, opens or closes its window and updates its tray state. Input reports take a shorter
 * path, straight to the device objects. Both paths do nothing before the shell has started or once
 * the event pump is terminating.
 */
#include "device/DeviceDiscovery.h"

#include "device/DeviceShell.h"
#include "device/FirmwareUpdateState.h"
#include "sys/EventPump.h"

namespace q905 {
namespace {

bool AnyDevice(const DeviceTable& table, bool (*test)(const TClassDevice&)) {
  for (int i = 0; i < table.Count(); ++i)
    if (test(*table.Get(i))) return true;
  return false;
}

bool Ready() { return GetDeviceShell().IsStarted() && !Pump().Terminating(); }

}  // namespace

void HidCtrlDeviceChange(DeviceTable& table) {
  if (!Ready()) return;

  // Read before the claim loop, which changes the open states; afterwards it could no longer tell
  // a first device from an additional one.
  const bool wasOpen = AnyDevice(table, [](const TClassDevice& d) { return d.IsOpen(); });
  bool changed = false;
  bool lost = false;
  int candidate = -1;
  // Claims pump messages, so the count is read anew for every object.
  for (int i = 0; i < table.Count(); ++i) {
    TClassDevice* device = table.Get(i);
    const int result = device->RefreshClaim();
    if (result > 0) {
      changed = true;
      // Keeps the lowest table index that was newly claimed and is open; -1 means there was none.
      if (candidate < 0 && device->IsOpen()) candidate = i;
    } else if (result < 0) {
      lost = true;
    }
  }

  if (AnyDevice(table, [](const TClassDevice& d) { return d.IsUsable(false); })) {
    // The current device is tried first, and the search moves on only if it can no longer be
    // selected.
    if (lost && !GetDeviceShell().SelectDevice(table, table.CurrentIndex(), false)) GetDeviceShell().SelectNextDevice(table);
    if (changed) {
      GetDeviceShell().SetTrayConnected(true);
      if (wasOpen) {
        // With device 0 current and device 2 just claimed, candidate 2 differs and device 2 is
        // told. A candidate of -1 falls back to the current index.
        if (GetFirmwareUpdateState().updateInProgress || candidate != table.CurrentIndex()) {
          if (TClassDevice* opened = table.Get(candidate >= 0 ? candidate : table.CurrentIndex()))
            opened->OnPagesOpened();
        }
        GetDeviceShell().RefreshDeviceCaptions();
      } else {
        if (candidate >= 0) GetDeviceShell().SelectDevice(table, candidate, false);
        GetDeviceShell().ShowMainWindowAtFirstDevice();
      }
    }
    GetDeviceShell().SendTickCount(table, -1);
    GetDeviceShell().SetGameSwitching(true, true);
  } else {
    GetDeviceShell().SetGameSwitching(false, true);
    GetDeviceShell().SetTrayConnected(false);
    GetDeviceShell().CloseMainWindow();
  }

  if (changed || lost) {
    GetDeviceShell().RecountFirmwareOffers();
    GetDeviceShell().RefreshLightSyncDevices(table.GetLightSyncDevices());
  }
}

void HidCtrlDeviceData(DeviceTable& table, PlatformHidDevice& device, uint8_t reportId, const uint8_t* data,
                       size_t size) {
  if (!Ready()) return;
  for (int i = 0; i < table.Count(); ++i)
    if (table.Get(i)->AcceptInputReport(device, reportId, data, size)) return;
}

void ConnectDeviceEvents(HidController& controller, DeviceTable& table) {
  controller.SetOnDeviceChange([&table] { HidCtrlDeviceChange(table); });
  controller.SetOnDeviceData([&table](PlatformHidDevice& device, uint8_t reportId, const uint8_t* data, size_t size) {
    HidCtrlDeviceData(table, device, reportId, data, size);
  });
}

void DisconnectDeviceEvents(HidController& controller) {
  // Empty handlers are enough to disconnect, because the controller tests each handler before
  // calling it.
  controller.SetOnDeviceChange({});
  controller.SetOnDeviceData({});
}

}  // namespace q905
