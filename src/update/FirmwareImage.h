#pragma once
// The firmware image: a 64 KB buffer addressed by the 16-bit addresses of
// Intel HEX records, every byte no source wrote being 0xFF, with its sum.

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>

namespace q905 {

inline constexpr size_t kFirmwareImageSize = 0x10000;
// The reader's line buffer holds this many characters; longer lines are refused.
inline constexpr int kMaxHexLineLength = 255;

struct FirmwareImage {
  std::array<uint8_t, kFirmwareImageSize> bytes{};
  // 16-bit sum of all 65536 bytes.
  uint16_t sum = 0;

  void Clear() {
    bytes.fill(0xFF);
    sum = 0;
  }
  void ComputeSum();
};

// Reads an image into the buffer. The path's last three characters must be
// exactly "hex" or "HEX". Without lines and raw data the file is read; with
// lines they are read instead; with raw data (0 < length < 0x10000) it is
// copied to address 0. True when the image was read.
bool LoadFirmwareImage(FirmwareImage& image, const QString& path, const QStringList* lines, const uint8_t* raw,
                       size_t rawLength);

// Reads Intel HEX lines: each begins with ':' and carries hexadecimal byte
// pairs whose sum is 0 modulo 256, exactly as many data bytes as its count
// says; data records (type 0) are copied, other record types have no effect.
// Data running past 0xFFFF, and any line after the end-of-file record
// (type 1), are refused.
bool ReadHexLines(FirmwareImage& image, const QStringList& lines);

// Splits file contents at line feeds, dropping carriage returns; a last line
// without a line feed counts.
QStringList SplitHexFile(const QByteArray& contents);

}  // namespace q905
