#include "cli/EmulatedDescriptor.h"

#include "device/HidRecording.h"
#include "emulator/EmulatedDevice.h"

namespace q905::cli {

bool LoadEmulatedDescriptor(EmulatedDevice& device, const QString& path, QString& error) {
  std::optional<HidRecordedDevice> recorded = ReadHidRecording(path, &error);
  if (!recorded) return false;
  if (!device.ReplaceReportDescriptor(std::move(recorded->descriptor))) {
    error = QStringLiteral("%1 holds a malformed report descriptor").arg(path);
    return false;
  }
  return true;
}

}  // namespace q905::cli
