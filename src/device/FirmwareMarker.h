#pragma once
// The tag that the emulator's synthetic firmware image carries in a part of
// the image no transfer sends. The update code refuses every image that
// holds it unless the target is an emulated keyboard, so a generated image
// can never reach real hardware.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace q905 {

inline constexpr std::string_view kSyntheticFirmwareTag = "Q905-EMULATOR-SYNTHETIC-FIRMWARE-NOT-FOR-HARDWARE";
// Where the synthetic image places it (below the firmware region).
inline constexpr size_t kSyntheticFirmwareTagAddress = 0x0100;

// True when the tag occurs anywhere in the bytes.
inline bool HoldsSyntheticFirmwareTag(const uint8_t* bytes, size_t size) {
  const auto* begin = reinterpret_cast<const char*>(bytes);
  return std::search(begin, begin + size, kSyntheticFirmwareTag.begin(), kSyntheticFirmwareTag.end()) != begin + size;
}

}  // namespace q905
