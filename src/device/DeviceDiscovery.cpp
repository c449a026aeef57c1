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

bool Ready() { return device_shell::IsStarted() && !Pump().Terminating(); }

}  // namespace

void HidCtrlDeviceChange(DeviceTable& table) {
  if (!Ready()) return;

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
      if (candidate < 0 && device->IsOpen()) candidate = i;
    } else if (result < 0) {
      lost = true;
    }
  }

  if (AnyDevice(table, [](const TClassDevice& d) { return d.IsUsable(false); })) {
    if (lost && !device_shell::SelectDevice(table, table.CurrentIndex(), false)) device_shell::SelectNextDevice(table);
    if (changed) {
      device_shell::SetTrayConnected(true);
      if (wasOpen) {
        if (FirmwareUpdate().updateInProgress || candidate != table.CurrentIndex()) {
          if (TClassDevice* opened = table.Get(candidate >= 0 ? candidate : table.CurrentIndex()))
            opened->OnPagesOpened();
        }
        device_shell::RefreshDeviceCaptions();
      } else {
        if (candidate >= 0) device_shell::SelectDevice(table, candidate, false);
        device_shell::ShowMainWindowAtFirstDevice();
      }
    }
    device_shell::SendTickCount(table, -1);
    device_shell::SetGameSwitching(true, true);
  } else {
    device_shell::SetGameSwitching(false, true);
    device_shell::SetTrayConnected(false);
    device_shell::CloseMainWindow();
  }

  if (changed || lost) {
    device_shell::RecountFirmwareOffers();
    device_shell::RefreshLightSyncDevices(table.GetLightSyncDevices());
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
  controller.SetOnDeviceChange({});
  controller.SetOnDeviceData({});
}

}  // namespace q905
