#pragma once
// The emulated keyboard's firmware: a synthetic image with the layout the
// update checks (region sum, end address, signature, model id, version
// text) and the tag that keeps it away from real hardware, and the unlock
// sequence the emulated keyboard expects. Both exist only in this library
// and are never written into a folder the program searches.

#include <array>
#include <cstdint>
#include <vector>

namespace q905 {

// The built-in image's raw size.
inline constexpr uint32_t kSyntheticFirmwareSize = 0xDA00;
// The end address of its firmware region.
inline constexpr uint32_t kSyntheticFirmwareEnd = 0xD9FF;
// The 64 KB sum of every synthetic image, as the built-in name says.
inline constexpr uint16_t kSyntheticFirmwareSum = 0x6954;
inline constexpr uint16_t kSyntheticFirmwareVersion = 0x0104;

// The raw image (placed at address 0; the rest of 64 KB is 0xFF) for a version.
std::vector<uint8_t> SyntheticFirmwareImage(uint16_t version = kSyntheticFirmwareVersion);

// The emulated keyboard's nine unlock reports of eight bytes (report id 6 first).
const std::array<std::array<uint8_t, 8>, 9>& EmulatedUnlockSequence();

// The version a 64 KB flash holds: its version text when the region sum
// and layout are right, else none (an incompatible keyboard).
int FlashFirmwareVersion(const uint8_t* flash);

}  // namespace q905
