#pragma once
// The headless face of a firmware update, shared by the program's update
// service and q905ctl: a file (or the built-in image) loaded and judged as
// the update accepts it for a device, and the guarded run of the transfer.

#include "update/BuiltInFirmware.h"
#include "update/FirmwareOffers.h"
#include "update/FirmwareTransfer.h"

#include <QString>

namespace q905 {

struct FirmwareFileVerdict {
  bool accepted = false;
  int version = -1;      // from the file name, -1 when not read
  int expectedSum = -1;  // from the file name
  uint16_t imageSum = 0;
  QString reason;  // why it was rejected, a fixed English line
};

// Loads the HEX file into the image and judges it for the device: the
// loader, the name's version and sum, the sum against the image's, and the
// layout checks against the device's model id and the name's version.
FirmwareFileVerdict LoadFirmwareFileFor(DeviceModel& device, FirmwareImage& image, const QString& path);
// The same for the device's built-in image (raw data or an installed file).
FirmwareFileVerdict LoadBuiltInFirmwareFor(DeviceModel& device, const BuiltInImage& builtIn, FirmwareImage& image);

struct FirmwareRunResult {
  bool started = false;                            // false: refused, nothing was sent
  TextId statusText = TextId::FirmwareInitFailed;  // the last status text shown, once started
  QString refusal;
};

// Runs the whole update when the image may go to the device, with the
// firmware-update state set for its length.
FirmwareRunResult RunFirmwareUpdate(DeviceModel& device, const FirmwareImage& image, FirmwareProgress& progress);

// The built-in image: the emulator's synthetic image for an emulated
// keyboard (when its host installed one), otherwise the installed file
// "firmware/DX-6170-QB2291F-220124-2.00-0104-6954.hex" when it passes the
// checks of a chosen file.
class InstalledFirmwareSource : public BuiltInFirmwareSource {
 public:
  std::optional<BuiltInFirmwareInfo> Find(DeviceModel& device) override;

 private:
  FirmwareImage scratch_;
};

}  // namespace q905
