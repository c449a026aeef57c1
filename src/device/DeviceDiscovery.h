#pragma once
// The handlers of the HID controller's two events: device arrival and
// removal (every device object claims or releases, then the shell reacts)
// and input reports (offered to the device objects until one accepts).

#include "device/DeviceTable.h"

namespace q905 {

void HidCtrlDeviceChange(DeviceTable& table);
void HidCtrlDeviceData(DeviceTable& table, PlatformHidDevice& device, uint8_t reportId, const uint8_t* data,
                       size_t size);

// Wires the controller's events to the handlers above for the table, which
// must outlive the wiring (ConnectDeviceEvents with another table or
// DisconnectDeviceEvents replaces it).
void ConnectDeviceEvents(HidController& controller, DeviceTable& table);
void DisconnectDeviceEvents(HidController& controller);

}  // namespace q905
