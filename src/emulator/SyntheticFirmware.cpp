/*
 * Builds a firmware image that passes the layout checks made by the reader below, and reads a
 * version back out of a flash. The builder fills the image with repeatable noise, writes the fixed
 * fields over it, seals them with the region sum and last balances the 64 KB sum with filler. The
 * reader recomputes the region sum and compares signature, model id and version text, so both
 * halves share the constants and must change together.
 */
#include "emulator/SyntheticFirmware.h"

#include "device/FirmwareMarker.h"

#include <algorithm>
#include <cstring>

namespace q905 {
namespace {

constexpr const char* kModelId = "DX-6170-QB2291F";
constexpr uint32_t kRegionStart = 0x8000;
constexpr uint32_t kEndField = 0x8004;
constexpr uint32_t kSignature = 0x8026;
constexpr uint32_t kModelIdAt = 0x802B;
constexpr std::array<uint8_t, 5> kSignatureBytes = {0x80, 0x08, 0x08, 0x80, 0x01};
// Bytes below the region that absorb the difference to the wanted 64 KB sum.
constexpr uint32_t kSumFiller = 0x0200;
// 260 bytes of at most 255 hold 66300, enough for a 16-bit difference, which tops out at 65535.
constexpr uint32_t kSumFillerSize = 260;

uint32_t RegionSum(const uint8_t* bytes, uint32_t end) {
  uint32_t sum = 0;
  // Starts past the four sum bytes at 0x8000, so the stored sum never counts itself; the end
  // address is included.
  for (uint32_t a = kEndField; a <= end; ++a) sum += bytes[a];
  return sum;
}

}  // namespace

std::vector<uint8_t> SyntheticFirmwareImage(uint16_t version) {
  std::vector<uint8_t> image(kSyntheticFirmwareSize);
  // Code-like content that differs from byte to byte, so a misplaced packet shows.
  uint32_t seed = 0x9051;
  for (uint8_t& byte : image) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 16);
  }
  std::fill(image.begin() + kSumFiller, image.begin() + kSumFiller + kSumFillerSize, uint8_t{0});
  std::copy(kSyntheticFirmwareTag.begin(), kSyntheticFirmwareTag.end(), image.begin() + kSyntheticFirmwareTagAddress);

  image[kEndField] = static_cast<uint8_t>(kSyntheticFirmwareEnd);
  image[kEndField + 1] = static_cast<uint8_t>(kSyntheticFirmwareEnd >> 8);
  std::copy(kSignatureBytes.begin(), kSignatureBytes.end(), image.begin() + kSignature);
  const size_t idLength = std::strlen(kModelId);
  std::memcpy(image.data() + kModelIdAt, kModelId, idLength + 1);
  // Adds the nibble to 0x30 with no jump to letters, so 0x0104 becomes 01.04 and a nibble of 10
  // becomes a colon, which the reader accepts.
  const auto digit = [&](int shift) { return static_cast<uint8_t>(0x30 + ((version >> shift) & 0xF)); };
  const std::array<uint8_t, 7> text = {2, digit(12), digit(8), '.', digit(4), digit(0), 0};
  std::copy(text.begin(), text.end(), image.begin() + kModelIdAt + idLength + 1);
  // Must follow the writes from 0x8004 up to the end address; a later change there would make the
  // reader return -1.
  const uint32_t region = RegionSum(image.data(), kSyntheticFirmwareEnd);
  for (int i = 0; i < 4; ++i) image[kRegionStart + i] = static_cast<uint8_t>(region >> (8 * i));

  uint32_t total = (0x10000 - kSyntheticFirmwareSize) * 0xFFu;
  for (uint8_t byte : image) total += byte;
  // Only the low 16 bits of the sum count. A shortfall of 600 fills three bytes with 255, 255 and
  // 90; they lie below the region, so its sum stays valid.
  uint32_t missing = static_cast<uint16_t>(kSyntheticFirmwareSum - static_cast<uint16_t>(total));
  for (uint32_t i = 0; i < kSumFillerSize && missing > 0; ++i) {
    const uint32_t part = std::min<uint32_t>(missing, 0xFF);
    image[kSumFiller + i] = static_cast<uint8_t>(part);
    missing -= part;
  }
  return image;
}

const std::array<std::array<uint8_t, 8>, 9>& EmulatedUnlockSequence() {
  static const std::array<std::array<uint8_t, 8>, 9> sequence = {{
      {6, 0x51, 0x39, 0x30, 0x35, 0xE0, 0x01, 0x7A},
      {6, 0x02, 0xC4, 0x19, 0x88, 0x3D, 0x55, 0x10},
      {6, 0x03, 0x6B, 0xF2, 0x07, 0x91, 0x2E, 0xA4},
      {6, 0x04, 0x1F, 0x5C, 0xD8, 0x63, 0xB0, 0x09},
      {6, 0x05, 0xE7, 0x42, 0x3A, 0x0C, 0x9D, 0x71},
      {6, 0x06, 0x28, 0xAF, 0x64, 0xF5, 0x13, 0xCE},
      {6, 0x07, 0x93, 0x0D, 0xB6, 0x4A, 0x7F, 0x22},
      {6, 0x08, 0x5E, 0xC1, 0x2B, 0x98, 0xE4, 0x36},
      {6, 0x09, 0xA0, 0x77, 0x1C, 0xD3, 0x68, 0xFB},
  }};
  return sequence;
}

int FlashFirmwareVersion(const uint8_t* flash) {
  const uint32_t end = flash[kEndField] | flash[kEndField + 1] << 8;
  // Checked before summing, because the end address sets how far the loop reads.
  if (end <= kRegionStart || end >= 0xF400) return -1;
  const uint32_t stored = flash[kRegionStart] | flash[kRegionStart + 1] << 8 | flash[kRegionStart + 2] << 16 |
                          static_cast<uint32_t>(flash[kRegionStart + 3]) << 24;
  if (stored != RegionSum(flash, end)) return -1;
  if (!std::equal(kSignatureBytes.begin(), kSignatureBytes.end(), flash + kSignature)) return -1;
  const size_t idLength = std::strlen(kModelId);
  // The compare includes the closing zero, so a longer id with the same start is refused.
  if (std::memcmp(flash + kModelIdAt, kModelId, idLength + 1) != 0) return -1;
  const uint8_t* text = flash + kModelIdAt + idLength + 1;
  if (text[0] != 2 || text[3] != '.' || text[6] != 0) return -1;
  int version = 0;
  for (int i : {1, 2, 4, 5}) {
    if (text[i] < 0x30 || text[i] > 0x3F) return -1;
    version = version * 16 + (text[i] - 0x30);
  }
  return version;
}

}  // namespace q905
