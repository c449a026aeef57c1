// Claiming and releasing the platform HID device at device-change events.

#include "device/DeviceModel.h"
#include "sys/EventPump.h"
#include "sys/Trace.h"

namespace q905 {

void DeviceModel::ReleaseLostDevice() {
  TraceEvent(lcDevice(), QStringLiteral("release: %1 lost its device").arg(Info().name));
  // CheckIn clears the device's checked-out flag as well as the slot, so the device can be offered
  // again; with no controller installed, dropping the reference is all that is left to do.
  if (HidController* controller = GetHidController())
    controller->CheckIn(HidDevice);
  else
    HidDevice.reset();
  DeviceVersion = -1;
  ProductName.clear();
  SettingsLoaded = false;
  Busy = false;
  OnDeviceLost();
  StampTransferTime();
}

void DeviceModel::CompleteClaim() {
  if (IsOpen()) {
    // A claim can run inside a transfer's wait, because waits pump messages. The new number no
    // longer equals TransferGeneration, which makes that transfer give up.
    ++ClaimGeneration;
    StampTransferTime();
    Busy = false;
    DeviceVersion = HidDevice->Attributes().versionNumber;
    ProductName = HidDevice->ProductName();
    // Both ends belong to the range: with 0x0100 to 0x0104, version 0x0104 passes and 0x0105 does
    // not. The transfers refuse a device that is not Compatible.
    Compatible = Info().minVersion <= DeviceVersion && DeviceVersion <= Info().maxVersion;
    TraceEvent(lcDevice(), QStringLiteral("claim: %1 by %2%3")
                               .arg(DescribeHidDevice(*HidDevice), Info().name,
                                    Compatible ? QString() : QStringLiteral(" (firmware not supported)")));
  } else {
    Compatible = true;
  }
  OnDeviceClaimed();
  if (IsOpen()) SendTickReport();
  Enumerated = true;
}

int DeviceModel::RefreshClaim() {
  if (Pump().Terminating()) return 0;

  int result = 0;
  // Releasing comes first so that the same event can claim a replacement, turning -1 into 1.
  if (HidDevice && HidDevice->IsCheckedOut() && !HidDevice->IsPluggedIn()) {
    ReleaseLostDevice();
    result = -1;
  }
  if (HidDevice) return result;

  if (HidController* controller = GetHidController())
    controller->CheckOutByCallback(HidDevice, [this](PlatformHidDevice& device) { return MatchHidDevice(device); });

  if (IsVirtual() && !Enumerated) result = 1;
  if (!IsVirtual() && !IsOpen()) return result;

  CompleteClaim();
  return 1;
}

}  // namespace q905
