// The emulator's state file parser against any bytes: a state file is
// outside input, since users keep it between runs.

#include "emulator/KeyboardState.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)q905::KeyboardState::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  return 0;
}
