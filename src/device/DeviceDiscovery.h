#pragma once
// The handlers of the HID controller's two events: device arrival and
// removal (every device object claims or releases, and the caller learns
// what changed) and input reports (offered to the device objects until one
// accepts). What the program makes of a change is decided above this layer.

#include "device/DeviceTable.h"

namespace q905 {

// What a device-change event did to the table.
struct DeviceChange {
  bool handled = false;    // false: the program is ending; nothing was claimed
  bool wasOpen = false;    // a device was open before the event
  bool claimed = false;    // a device was claimed (or claimed again)
  bool lost = false;       // a claimed device was lost
  bool anyUsable = false;  // a usable device is there afterwards
  int candidate = -1;      // the first device claimed by this event that is open
};

DeviceChange HidCtrlDeviceChange(DeviceTable& table);
void HidCtrlDeviceData(DeviceTable& table, PlatformHidDevice& device, uint8_t reportId, const uint8_t* data,
                       size_t size);

// Wires the controller's events to the handlers above for the table, which
// must outlive the wiring (ConnectDeviceEvents with another table or
// DisconnectDeviceEvents replaces it). Only the claims follow the events:
// for tools and benchmarks that need no reactions.
void ConnectDeviceEvents(HidController& controller, DeviceTable& table);
void DisconnectDeviceEvents(HidController& controller);

}  // namespace q905
