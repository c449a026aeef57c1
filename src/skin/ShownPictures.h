#pragma once
// The pictures a skin holds while it is shown: its Normal picture whole and
// its state pictures by parts, decoded only where items are drawn in them.
// Reading them is file reads and decoding into data of their own (no Qt GUI
// object, no shared state), so a worker thread may read them ahead of the
// show and hand them over whole.

#include "skin/Bitmap.h"
#include "skin/BmpReader.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace q905 {

// Over, Down, Disable, Hide and ColorMask, in the skin file's order.
inline constexpr size_t StatePictureCount = 5;

// How a state picture read by parts stands: its file and which blocks of
// each row are decoded. The rest of the picture is never written and costs
// nothing. A picture read whole (a JPEG, say) has no reader.
struct StatePictureParts {
  static constexpr int Block = 32;  // pixels of a row a bit stands for
  std::optional<BmpAreaReader> reader;
  std::vector<uint64_t> decoded;
  int wordsPerRow = 0;

  // Decodes the area of the picture (clipped to it) that is not decoded yet.
  void DecodeArea(const IntRect& area, RgbBitmap& picture);
};

struct ShownPictures {
  RgbBitmap normal;
  std::array<std::optional<RgbBitmap>, StatePictureCount> states;
  std::array<StatePictureParts, StatePictureCount> parts;
};

// Areas of each state picture to decode as it is read.
using StatePictureAreas = std::array<std::vector<IntRect>, StatePictureCount>;

// The skin file's pictures as its folder holds them now. nullopt when the
// skin file or its Normal picture cannot be read, or when the Normal picture
// is no longer width x height (items placed on the old one would not fit).
// A state picture that is missing, unreadable or smaller than the Normal
// picture counts as absent.
std::optional<ShownPictures> ReadShownPictures(const QString& skinsFolder, const QString& skinFile, int width,
                                               int height, const StatePictureAreas& areas = {});

}  // namespace q905
