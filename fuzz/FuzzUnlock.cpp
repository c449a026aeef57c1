// The unlock file's parser against any bytes.

#include "update/FirmwareProvision.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)q905::ParseUnlockSequence(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  return 0;
}
