#pragma once
// The additive 16-bit sums that guard the keyboard images and every file:
// a seed plus every byte as an unsigned value, modulo 65536.

#include <cstddef>
#include <cstdint>

namespace q905 {

inline constexpr uint16_t ProfileChecksumSeed = 0x8BA4;  // keyboard images, profile files
inline constexpr uint16_t StoreChecksumSeed = 0xDBDB;    // macro store file
inline constexpr uint16_t ExportChecksumSeed = 0x9999;   // macro export file

uint16_t SeededSum16(const void* data, size_t size, uint16_t seed);

inline uint16_t Checksum16(const void* data, size_t size) { return SeededSum16(data, size, ProfileChecksumSeed); }

}  // namespace q905
