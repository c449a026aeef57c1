/*
 * Turns controller events into front-end reactions. ConnectDeviceEvents installs two callbacks: a
 * device change is first digested into a DeviceChange, which ApplyDeviceChange plays out as
 * reactions, while incoming data goes to the table without any. Both callbacks drop events until
 * IsStarted answers true, and otherwise finish with after, even when the change was not handled.
 */
#include "session/DeviceReactions.h"

#include "device/FirmwareUpdateState.h"

namespace q905 {

bool DeviceReactions::SelectDevice(DeviceTable& table, int index, bool) {
  DeviceModel* device = table.Get(index);
  if (!device || !device->IsUsable(true)) return false;
  table.SetCurrentIndex(index);
  return true;
}

bool DeviceReactions::SelectNextDevice(DeviceTable& table) {
  const int count = table.Count();
  // Steps run from 1 to count, so the current device is tried last: with three devices and current
  // 2 the order is 0, 1, 2. An empty table skips the loop and with it the modulo by zero.
  for (int step = 1; step <= count; ++step)
    if (SelectDevice(table, (table.CurrentIndex() + step) % count, false)) return true;
  return false;
}

void DeviceReactions::SendTickCount(DeviceTable& table, int deviceIndex) { table.SendTickReports(deviceIndex); }

void ApplyDeviceChange(DeviceTable& table, const DeviceChange& change, DeviceReactions& reactions) {
  if (!change.handled) return;
  if (change.anyUsable) {
    // A loss moves the selection only when the current device can no longer be selected itself.
    if (change.lost && !reactions.SelectDevice(table, table.CurrentIndex(), false)) reactions.SelectNextDevice(table);
    if (change.claimed) {
      reactions.SetTrayConnected(true);
      if (change.wasOpen) {
        if (GetFirmwareUpdateState().updateInProgress || change.candidate != table.CurrentIndex()) {
          // A negative candidate stands for no particular device, so the current one is used.
          if (DeviceModel* opened = table.Get(change.candidate >= 0 ? change.candidate : table.CurrentIndex()))
            opened->OnPagesOpened();
        }
        reactions.RefreshDeviceCaptions();
      } else {
        if (change.candidate >= 0) reactions.SelectDevice(table, change.candidate, false);
        reactions.ShowMainWindowAtFirstDevice();
      }
    }
    reactions.SendTickCount(table, -1);
    reactions.SetGameSwitching(true, true);
  } else {
    reactions.SetGameSwitching(false, true);
    reactions.SetTrayConnected(false);
    reactions.CloseMainWindow();
  }
  if (change.claimed || change.lost) {
    reactions.RecountFirmwareOffers();
    reactions.RefreshLightSyncDevices(table.GetLightSyncDevices());
  }
}

void ConnectDeviceEvents(HidController& controller, DeviceTable& table, DeviceReactions& reactions,
                         std::function<void()> after) {
  controller.SetOnDeviceChange([&table, &reactions, after] {
    if (!reactions.IsStarted()) return;
    ApplyDeviceChange(table, HidCtrlDeviceChange(table), reactions);
    if (after) after();
  });
  controller.SetOnDeviceData(
      [&table, &reactions, after](PlatformHidDevice& device, uint8_t reportId, const uint8_t* data, size_t size) {
        if (!reactions.IsStarted()) return;
        HidCtrlDeviceData(table, device, reportId, data, size);
        if (after) after();
      });
}

}  // namespace q905
