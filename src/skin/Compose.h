#pragma once
// Pixel work on 24-bit pictures: slanted copies, keyed copies, tints and the
// hue bar. Every function clips to the pictures it touches.

#include "skin/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace q905 {

// Adds one half and cuts toward zero, the rounding the slants and sliders use.
inline int RoundHalfUp(float v) { return static_cast<int>(v + 0.5f); }

// The horizontal shift of a slanted edge at row y of a rectangle whose bottom
// (exclusive) is bottom and whose height is height; the quotient is single precision.
inline int SlantShift(int bottom, int y, int slant, int height) {
  if (slant == 0 || height <= 0) return 0;
  return RoundHalfUp(static_cast<float>(bottom - y) * (static_cast<float>(slant) / static_cast<float>(height)));
}

// Copies rect from src to dst row by row between the slanted edges; a block
// copy when both slants are 0.
void CopyWithSlant(const RgbBitmap& src, RgbBitmap& dst, const IntRect& rect, int leftSlant, int rightSlant);

// Copies the picture (from its top-left corner) into dst at rect, leaving
// pixels of the key colour untouched.
void CopyKeyed(const RgbBitmap& picture, RgbBitmap& dst, const IntRect& rect, uint32_t keyColour);

// A hue bar red -> blue -> green -> red across rect, the same on every row.
void FillSpectrum(RgbBitmap& dst, const IntRect& rect);

// Pixels whose three channels are all at least 230 become colour.
void TintWhitePixels(RgbBitmap& dst, const IntRect& rect, uint32_t colour);

// Blends colour over the near-black pixels of rect: those whose test pixel
// (from the colour mask with threshold 10 when it covers dst, else dst's own
// with threshold 50) has every channel at most the threshold.
void TintColour(RgbBitmap& dst, const RgbBitmap* colorMask, const IntRect& rect, uint32_t colour, int opacity);

// One row's stretch of pixels, right exclusive.
struct PixelRun {
  int y = 0, left = 0, right = 0;
};

// Whether TintColour takes its test pixels from this colour mask over dst.
bool MaskCoversPicture(const RgbBitmap* colorMask, const RgbBitmap& dst);
// The pixels of rect (clipped to dst) that TintColour changes when the colour
// mask covers dst; they depend on the mask alone, so they can be kept.
std::vector<PixelRun> MaskTintRuns(const RgbBitmap& colorMask, const RgbBitmap& dst, const IntRect& rect);
// The blend of TintColour over the given runs, with no test per pixel; over
// base when given (the runs' pixels one after another, as RunPixels gives
// them), else over dst's own pixels.
void TintRuns(RgbBitmap& dst, std::span<const PixelRun> runs, uint32_t colour, int opacity,
              const uint8_t* base = nullptr);
// The picture's pixels under the runs (which must lie inside it), one after another.
std::vector<uint8_t> RunPixels(const RgbBitmap& picture, std::span<const PixelRun> runs);

// Percentage of a progress bar, rounded up and clamped to 0..100.
int ProgressBarPercent(int value, int minimum, int maximum);
// Percentage of a progress text, cut toward zero and clamped to 0..100.
int ProgressTextPercent(int value, int minimum, int maximum);
// The filled part of a progress bar over the main part.
IntRect ProgressBarRect(const IntRect& part, int percent, bool reversed);

}  // namespace q905
