// The emulator's state file parser against any bytes: a state file is
// outside input, since users keep it between runs. A state it accepts is
// written back to the same state, and drives the LED picture, which reads
// the header bytes as the keyboard holds them.
// A state file is about 17 KB: run with -max_len=32768 or more.

#include "emulator/EmulatedLighting.h"
#include "emulator/KeyboardState.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto state = q905::KeyboardState::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!state) return 0;
  const auto again = q905::KeyboardState::Parse(state->Serialize());
  if (!again || again->memory != state->memory || again->statusLeds != state->statusLeds ||
      again->version != state->version)
    __builtin_trap();
  for (uint32_t tick : {0u, 777u, 0xFFFFFFFFu}) (void)q905::ComputeLedFrame(*state, tick);
  return 0;
}
