// The firmware HEX reader against any bytes, and the layout checks on an
// image it accepts.

#include "update/FirmwareImage.h"
#include "update/FirmwareLayout.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  static q905::FirmwareImage image;  // 64 KB: not on the stack
  if (!q905::ReadHexLines(image, q905::SplitHexFile(bytes))) return 0;
  if (const auto end = q905::FirmwareRegionEnd(image)) (void)q905::FirmwareRegionSum(image, *end);
  (void)q905::CheckFirmwareImage(image, QStringLiteral("6170"), 0x0104);
  return 0;
}
