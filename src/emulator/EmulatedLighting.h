#pragma once
// The LED frame of the emulated keyboard, computed from its header: the
// current mode's effect moves with time, faster with the effect speed where
// the effect has one, dimmer with lower brightness, in the basic colour where
// the effect uses one (the ninth colour cycles through the hues); then the
// five status LEDs.

#include "emulator/KeyboardState.h"

#include <array>
#include <cstdint>

namespace q905 {

// Frame layout: planes red, green, blue of rows x columns bytes, the byte of
// a place at row + rows x column; then the five status bytes.
std::array<uint8_t, EmulatedLedFrameSize> ComputeLedFrame(const KeyboardState& state, uint32_t tick);

}  // namespace q905
