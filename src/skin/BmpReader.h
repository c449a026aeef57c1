#pragma once
// Reader for Windows bitmap files. Everything is checked against the file's
// bytes before it is read, so a damaged file is refused, never over-read.

#include "skin/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace q905 {

// The layout of a bitmap file as its headers give it.
struct BmpLayout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = 0;
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue
  std::vector<uint32_t> palette;
  size_t pixelOffset = 0;
  size_t stride = 0;
};

// A bitmap file decoded by parts on demand: any x-range of a row goes into
// a picture of the file's size, so the parts never asked for stay unwritten.
// It keeps the file's bytes (skin pictures are small run-length files).
class BmpAreaReader {
 public:
  // nullopt for a file DecodeBmp refuses.
  static std::optional<BmpAreaReader> Open(std::vector<uint8_t> bytes);
  int Width() const { return layout_.width; }
  int Height() const { return layout_.height; }
  // Pixels x0..x1 (exclusive) of row y (from the top), as DecodeBmp gives them.
  void DecodeRow(int y, int x0, int x1, RgbBitmap& out) const;

 private:
  struct RowStart {
    size_t at = 0;  // 0: the stream has no data for the row
    int x = 0;
  };
  BmpLayout layout_;
  std::vector<uint8_t> bytes_;
  std::vector<RowStart> rowStarts_;  // run-length files: by stored row, bottom first
};

// A device-independent bitmap as stored: raw pixel values, rows top first.
struct RawDib {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int stride = 0;                 // bytes per stored row
  std::vector<uint8_t> rows;      // height * stride bytes, top row first
  std::vector<uint32_t> palette;  // entries as stored: blue, green, red, reserved (low byte first)

  // The stored value of one pixel (palette index for depths up to 8).
  uint32_t PixelValue(int x, int y) const;
};

// Decodes 1, 4, 8, 16, 24 and 32 bits per pixel, BI_RGB, BI_BITFIELDS and
// BI_RLE8, bottom-up and top-down, with 12-, 40-, 52-, 56-, 108- and
// 124-byte headers. nullopt for anything malformed or above 8192 x 8192.
std::optional<RgbBitmap> DecodeBmp(std::span<const uint8_t> bytes);

// The raw pixels of an uncompressed bitmap file (BI_RGB or BI_BITFIELDS).
std::optional<RawDib> ReadRawDib(std::span<const uint8_t> bytes);

}  // namespace q905
