#pragma once
// The keyboard as an SDK controller: its lighting effects as modes, one zone
// of one LED with the effect's colour, and the way back from what a client
// sets to the keyboard's own values.

#include "openrgb/SdkProtocol.h"
#include "session/KeyboardService.h"

namespace q905::sdk {

// The controller of the keyboard's status; the location is the hidraw node
// or "emulated".
Controller DescribeKeyboard(const KeyboardStatus& status, const QString& location);

// The basic colour (0..7) nearest the colour; the rainbow swatch is chosen
// by the random colour mode only.
int NearestBasicColor(uint32_t color);

// The lighting change a mode update asks for; none for a mode index out of range.
std::optional<LightingChange> ChangeOfMode(const ModeUpdate& update);
LightingChange ChangeOfColor(uint32_t color);

}  // namespace q905::sdk
