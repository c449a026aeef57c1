#pragma once
// Row conversion from the composition's 3-byte pixels to the 0xFFRRGGBB
// words the surface paints from.

#include <cstdint>

namespace q905 {

// from holds count pixels in red, green, blue byte order.
void Rgb888ToRgb32(const uint8_t* from, uint32_t* to, int count);

}  // namespace q905
