/*
 * Checks that an image describes itself consistently and builds the packets for sending it. The
 * check first finds the region's end, because the stored sum can only be compared once the summed
 * range is known, and then matches signature, model id and version at fixed places. Packets are
 * filled completely before they are sealed.
 */
#include "update/FirmwareLayout.h"

#include <algorithm>

namespace q905 {

namespace fl = firmware_layout;

std::optional<uint32_t> FirmwareRegionEnd(const FirmwareImage& image) {
  // The low byte comes first: 0x34 followed by 0x92 gives 0x9234.
  const uint32_t end = image.bytes[fl::EndAddress] | image.bytes[fl::EndAddress + 1] << 8;
  if (end <= fl::RegionStart || end >= fl::EndLimit) return std::nullopt;
  return end;
}

uint32_t FirmwareRegionSum(const FirmwareImage& image, uint32_t end) {
  uint32_t sum = 0;
  // The end address is included in the sum. Starting at 0x8004 leaves out the four bytes at 0x8000
  // that hold the stored sum itself.
  for (uint32_t address = fl::EndAddress; address <= end && address < kFirmwareImageSize; ++address)
    sum += image.bytes[address];
  return sum;
}

bool CheckFirmwareImage(const FirmwareImage& image, const QString& modelId, int version) {
  const std::optional<uint32_t> end = FirmwareRegionEnd(image);
  if (!end) return false;
  const uint8_t* b = image.bytes.data();
  const uint32_t stored = b[fl::RegionSum] | b[fl::RegionSum + 1] << 8 | b[fl::RegionSum + 2] << 16 |
                          static_cast<uint32_t>(b[fl::RegionSum + 3]) << 24;
  if (stored != FirmwareRegionSum(image, *end)) return false;
  if (!std::equal(fl::SignatureBytes.begin(), fl::SignatureBytes.end(), b + fl::Signature)) return false;

  const QByteArray id = modelId.toLatin1();
  uint32_t at = fl::ModelId;
  // The zero after the id rejects an image whose model id merely begins with the wanted one.
  if (!std::equal(id.begin(), id.end(), b + at) || b[at + id.size()] != 0) return false;
  at += static_cast<uint32_t>(id.size()) + 1;
  // Each hexadecimal digit of the version becomes a character, so 0x1234 is expected as byte 2,
  // "12.34" and a closing zero.
  const auto digit = [&](int shift) { return static_cast<uint8_t>(0x30 + ((version >> shift) & 0xF)); };
  const std::array<uint8_t, 7> text = {2, digit(12), digit(8), '.', digit(4), digit(0), 0};
  return std::equal(text.begin(), text.end(), b + at);
}

uint8_t FirmwarePacket::ComputedSum() const {
  uint8_t sum = 0;
  for (size_t i = 0; i < kFirmwarePacketSize - 1; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  return sum;
}

FirmwarePacket FirmwarePacket::Request(uint8_t reportId, uint8_t command, uint16_t address, const uint8_t* data,
                                       size_t length) {
  FirmwarePacket packet;
  length = std::min(length, kFirmwarePacketData);
  packet.bytes[0] = reportId;
  packet.bytes[1] = command;
  packet.bytes[2] = command == firmware_command::Restart ? kRestartMarkByte : 0;
  packet.bytes[3] = static_cast<uint8_t>(address);
  packet.bytes[4] = static_cast<uint8_t>(address >> 8);
  packet.bytes[5] = static_cast<uint8_t>(length);
  // With null data the length field keeps the given length while the data bytes stay 0.
  if (data) std::copy(data, data + length, packet.bytes.begin() + 6);
  // The sum covers every byte before it, so a later change to the packet needs another Seal.
  packet.Seal();
  return packet;
}

}  // namespace q905
