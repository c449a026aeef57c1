#pragma once
// Where the update module finds the firmware image the program carries for
// a device: the root installs a source (Installed<BuiltInFirmwareSource>);
// with none, a device has no built-in image.

#include "sys/Installed.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace q905 {

class DeviceModel;

struct BuiltInFirmwareInfo {
  // The image's file name, or the path of an installed image file.
  QString fileName;
  // Raw image data placed at address 0, or none when fileName is a HEX file to read.
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

class BuiltInFirmwareSource {
 public:
  virtual ~BuiltInFirmwareSource() = default;
  virtual std::optional<BuiltInFirmwareInfo> Find(DeviceModel& device) = 0;
};

}  // namespace q905
