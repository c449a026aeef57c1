/*
 * Turns pictures into window regions. MaskRuns and KeyedRuns scan row by row for stretches that
 * differ from one colour, and RegionFromRuns joins those stretches into a QRegion.
 * RegionFromMaskFile chains reading, parsing, scanning and joining, and gives up with nullopt at
 * the first step that fails.
 */
#include "skin/MaskShape.h"

#include "skin/Picture.h"

#include <QRect>

namespace q905 {

std::optional<std::vector<IntRect>> MaskRuns(const RawDib& mask, uint32_t shapeColour) {
  // Red sits in the low byte here but in the high bits of the key: 0x0000FF becomes 0xFF0000 at 8,
  // 24 and 32 bits and 0xF800 at 16.
  const uint32_t r = shapeColour & 0xFF, g = (shapeColour >> 8) & 0xFF, b = (shapeColour >> 16) & 0xFF;
  // The key in the file's own pixel form.
  uint32_t key = 0;
  switch (mask.bitsPerPixel) {
    case 8:
    case 24:
    case 32: key = b | (g << 8) | (r << 16); break;
    case 16: key = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3); break;
    default: return std::nullopt;
  }
  auto matches = [&](int x, int y) {
    const uint32_t v = mask.PixelValue(x, y);
    // An index beyond the palette matches nothing, so such a pixel counts as part of the shape.
    if (mask.bitsPerPixel == 8) return v < mask.palette.size() && mask.palette[v] == key;
    return v == key;
  };
  std::vector<IntRect> runs;
  runs.reserve(size_t(mask.height));
  for (int y = 0; y < mask.height; ++y) {
    int x = 0;
    while (x < mask.width) {
      while (x < mask.width && matches(x, y)) ++x;
      // With matching pixels at 0, 1 and 4 in a row of 6, the runs are 2..4 and 5..6, right
      // exclusive.
      const int start = x;
      while (x < mask.width && !matches(x, y)) ++x;
      if (x > start) runs.push_back({start, y, x, y + 1});
    }
  }
  return runs;
}

std::vector<IntRect> KeyedRuns(const RgbBitmap& picture, uint32_t keyColour) {
  std::vector<IntRect> runs;
  for (int y = 0; y < picture.Height(); ++y) {
    int x = 0;
    while (x < picture.Width()) {
      while (x < picture.Width() && picture.Pixel(x, y) == keyColour) ++x;
      const int start = x;
      while (x < picture.Width() && picture.Pixel(x, y) != keyColour) ++x;
      if (x > start) runs.push_back({start, y, x, y + 1});
    }
  }
  return runs;
}

QRegion RegionFromRuns(const std::vector<IntRect>& runs) {
  std::vector<QRect> rects;
  rects.reserve(runs.size());
  for (const IntRect& r : runs) rects.emplace_back(r.left, r.top, r.Width(), r.Height());
  QRegion region;
  // The runs come in row bands, left to right, which is the order setRects wants.
  if (!rects.empty()) region.setRects(rects.data(), int(rects.size()));
  return region;
}

// A mask that matches everywhere gives an empty region, which is not the same as nullopt.
std::optional<QRegion> RegionFromMaskFile(const QString& path, uint32_t shapeColour) {
  auto bytes = ReadPictureFile(path);
  if (!bytes) return std::nullopt;
  auto dib = ReadRawDib({reinterpret_cast<const uint8_t*>(bytes->constData()), size_t(bytes->size())});
  if (!dib) return std::nullopt;
  auto runs = MaskRuns(*dib, shapeColour);
  if (!runs) return std::nullopt;
  return RegionFromRuns(*runs);
}

}  // namespace q905
