// The unlock file's parser against any bytes.

#include "update/FirmwareProvision.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString why;
  // Report 6 is the keyboard's unlock report.
  (void)q905::ParseUnlockSequence(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), 6, &why);
  return 0;
}
