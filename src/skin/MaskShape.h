#pragma once
// The window shape from a mask bitmap: every maximal run of pixels in a row
// that do not match the shape colour becomes a rectangle one pixel high.

#include "skin/Bitmap.h"
#include "skin/BmpReader.h"

#include <QRegion>
#include <QString>

#include <optional>
#include <vector>

namespace q905 {

// Rectangles top row first, left to right; nullopt for depths other than
// 8, 16, 24 and 32 bits per pixel. shapeColour is 0xBBGGRR.
std::optional<std::vector<IntRect>> MaskRuns(const RawDib& mask, uint32_t shapeColour);

// Runs of the pixels of a picture that are not the key colour.
std::vector<IntRect> KeyedRuns(const RgbBitmap& picture, uint32_t keyColour);

QRegion RegionFromRuns(const std::vector<IntRect>& runs);

// The region of a mask file; nullopt when it is missing, unreadable or of an
// unsupported depth.
std::optional<QRegion> RegionFromMaskFile(const QString& path, uint32_t shapeColour);

}  // namespace q905
