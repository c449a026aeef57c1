#pragma once
// The layout a firmware image must have before it is sent: region sum, end
// address, signature, model id and version text, and the firmware packet
// that carries it to the keyboard.

#include "update/FirmwareImage.h"

#include <array>
#include <cstdint>
#include <optional>

namespace q905 {

namespace firmware_layout {
inline constexpr uint32_t RegionStart = 0x8000;
inline constexpr uint32_t RegionSum = 0x8000;
inline constexpr uint32_t EndAddress = 0x8004;
inline constexpr uint32_t Signature = 0x8026;
inline constexpr uint32_t ModelId = 0x802B;
inline constexpr uint32_t EndLimit = 0xF400;  // the end address lies below it
inline constexpr std::array<uint8_t, 5> SignatureBytes = {0x80, 0x08, 0x08, 0x80, 0x01};
}  // namespace firmware_layout

// The end address E of the firmware region, when 0x8000 < E < 0xF400.
std::optional<uint32_t> FirmwareRegionEnd(const FirmwareImage& image);
// The 32-bit sum of the bytes at 0x8004 .. E.
uint32_t FirmwareRegionSum(const FirmwareImage& image, uint32_t end);
// Every layout check against the model id and the version.
bool CheckFirmwareImage(const FirmwareImage& image, const QString& modelId, int version);

namespace firmware_command {
inline constexpr uint8_t Enter = 0x80;
inline constexpr uint8_t Prepare = 0x81;
inline constexpr uint8_t Write = 0x82;
inline constexpr uint8_t Verify = 0x83;
inline constexpr uint8_t Restart = 0x84;
}  // namespace firmware_command

inline constexpr size_t kFirmwarePacketSize = 135;
inline constexpr size_t kFirmwarePacketData = 128;
inline constexpr uint8_t kRestartMarkByte = 50;

// One firmware feature report: id, command, status, address (LE), length,
// 128 data bytes and the 8-bit sum of bytes 0..133.
struct FirmwarePacket {
  std::array<uint8_t, kFirmwarePacketSize> bytes{};

  uint8_t Command() const { return bytes[1]; }
  uint8_t Status() const { return bytes[2]; }
  uint16_t Address() const { return static_cast<uint16_t>(bytes[3] | bytes[4] << 8); }
  uint8_t Length() const { return bytes[5]; }
  const uint8_t* Data() const { return bytes.data() + 6; }
  uint8_t StoredSum() const { return bytes[134]; }
  uint8_t ComputedSum() const;
  void Seal() { bytes[134] = ComputedSum(); }

  // A request; the data (at most 128 bytes) is copied, the rest stays 0.
  static FirmwarePacket Request(uint8_t reportId, uint8_t command, uint16_t address, const uint8_t* data,
                                size_t length);
};

}  // namespace q905
