/*
 * Turns the HID controller's two events into work on the table's device objects. A device change
 * runs RefreshClaim on each object in table order and gathers the results in one DeviceChange,
 * while an input report goes round in the same order until an object accepts it. The connected
 * lambdas hold the table by reference and drop the returned change. Neither handler does anything
 * once the pump is terminating.
 */
#include "device/DeviceDiscovery.h"

#include "sys/EventPump.h"

namespace q905 {
namespace {

bool AnyDevice(const DeviceTable& table, bool (*test)(const DeviceModel&)) {
  for (int i = 0; i < table.Count(); ++i)
    if (test(*table.Get(i))) return true;
  return false;
}

}  // namespace

DeviceChange HidCtrlDeviceChange(DeviceTable& table) {
  DeviceChange change;
  if (Pump().Terminating()) return change;
  change.handled = true;
  // Has to be read before the loop, since RefreshClaim opens and releases devices.
  change.wasOpen = AnyDevice(table, [](const DeviceModel& d) { return d.IsOpen(); });
  // Claims pump messages, so the count is read anew for every object.
  for (int i = 0; i < table.Count(); ++i) {
    DeviceModel* device = table.Get(i);
    const int result = device->RefreshClaim();
    if (result > 0) {
      change.claimed = true;
      // A virtual object can report a claim without being open, so it sets claimed but never
      // candidate.
      if (change.candidate < 0 && device->IsOpen()) change.candidate = i;
    } else if (result < 0) {
      change.lost = true;
    }
  }
  change.anyUsable = AnyDevice(table, [](const DeviceModel& d) { return d.IsUsable(false); });
  return change;
}

void HidCtrlDeviceData(DeviceTable& table, PlatformHidDevice& device, uint8_t reportId, const uint8_t* data,
                       size_t size) {
  if (Pump().Terminating()) return;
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
