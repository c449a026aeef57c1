/*
 * Draws the changing parts of a skin into a picture: slanted and colour-keyed copies, a colour
 * bar, tints and progress bars. A tint can be done in one go by TintColour, which tests each
 * pixel, or prepared: MaskTintRuns finds the spans that pass once, RunPixels saves their untinted
 * pixels, and TintRuns then blends colours into just those spans. The prepared way needs a mask
 * for which MaskCoversPicture holds, and saved pixels that belong to the same runs in the same
 * order.
 */
#include "skin/Compose.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace q905 {
namespace {

void Put(uint8_t* p, uint32_t colour) {
  p[0] = colour & 0xFF;
  p[1] = (colour >> 8) & 0xFF;
  p[2] = (colour >> 16) & 0xFF;
}

IntRect Bounds(const RgbBitmap& b) { return {0, 0, b.Width(), b.Height()}; }

}  // namespace

void CopyWithSlant(const RgbBitmap& src, RgbBitmap& dst, const IntRect& rect, int leftSlant, int rightSlant) {
  if (leftSlant == 0 && rightSlant == 0) {
    CopyBlock(src, dst, rect);
    return;
  }
  // The full height goes into the shift, not the clipped one, so a rectangle hanging over an edge
  // keeps the same slope.
  const int height = rect.Height();
  const IntRect bounds = Intersect(Bounds(src), Bounds(dst));
  for (int y = std::max(rect.top, bounds.top); y < std::min(rect.bottom, bounds.bottom); ++y) {
    int x0 = rect.left + SlantShift(rect.bottom, y, leftSlant, height);
    int x1 = rect.right + SlantShift(rect.bottom, y, rightSlant, height);
    // Clipped after the shift, because the slant may carry either end of the row out of the
    // pictures.
    x0 = std::max(x0, bounds.left);
    x1 = std::min(x1, bounds.right);
    if (x1 > x0) std::memcpy(dst.Row(y) + x0 * 3, src.Row(y) + x0 * 3, size_t(x1 - x0) * 3);
  }
}

void CopyKeyed(const RgbBitmap& picture, RgbBitmap& dst, const IntRect& rect, uint32_t keyColour) {
  const IntRect r = Intersect(rect, Bounds(dst));
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      // The picture's corner lies on the rectangle's, even where that is outside dst. Nothing is
      // stretched: places the picture does not reach are left as they are.
      const int px = x - rect.left, py = y - rect.top;
      if (!picture.InBounds(px, py)) continue;
      const uint32_t c = picture.Pixel(px, py);
      if (c != keyColour) Put(dst.Row(y) + x * 3, c);
    }
}

void FillSpectrum(RgbBitmap& dst, const IntRect& rect) {
  if (rect.IsEmpty() || dst.IsEmpty()) return;
  const IntRect r = Intersect(rect, Bounds(dst));
  if (r.IsEmpty()) return;
  // The bar is laid out over the whole rectangle, then clipped.
  const float step = 768.0f / static_cast<float>(rect.Width());
  float a = 0;
  int k = 0;
  uint8_t* row = dst.Row(r.top);
  for (int x = rect.left; x < rect.right; ++x) {
    // Each ramp takes 255 units, from red to blue, blue to green, then green back to red. At width
    // 256 the step is 3, so a reaches 255 at the 86th pixel and the next one starts the second
    // ramp at 3. The remainder is carried over, which keeps the ramps even.
    if (a > 255) {
      a -= 255;
      ++k;
    }
    const int e = static_cast<int>(a);
    uint32_t c;
    if (k == 1)
      c = 0 | (uint32_t(e) << 8) | (uint32_t(255 - e) << 16);
    else if (k == 2)
      c = uint32_t(e) | (uint32_t(255 - e) << 8);
    else
      c = uint32_t(255 - e) | (uint32_t(e) << 16);
    if (x >= r.left && x < r.right) Put(row + x * 3, c);
    a += step;
  }
  for (int y = r.top + 1; y < r.bottom; ++y)
    std::memcpy(dst.Row(y) + r.left * 3, row + r.left * 3, size_t(r.Width()) * 3);
}

void TintWhitePixels(RgbBitmap& dst, const IntRect& rect, uint32_t colour) {
  const IntRect r = Intersect(rect, Bounds(dst));
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* p = dst.Row(y) + r.left * 3;
    // Near-white counts as white: 230 in all three channels is replaced outright, while 229 in any
    // one of them keeps the pixel.
    for (int x = r.left; x < r.right; ++x, p += 3)
      if (p[0] >= 230 && p[1] >= 230 && p[2] >= 230) Put(p, colour);
  }
}

// False also for no mask at all. The tints read the mask at the picture's own coordinates, so a
// smaller one would be read past its end.
bool MaskCoversPicture(const RgbBitmap* colorMask, const RgbBitmap& dst) {
  return colorMask && colorMask->Width() >= dst.Width() && colorMask->Height() >= dst.Height();
}

// Collects the dark stretches of the mask, top to bottom and left to right, with the right end
// exclusive: dark pixels 3, 4, 5 and 8 of a row give 3..6 and 8..9. The mask's size is not checked
// here, so MaskCoversPicture has to hold first.
std::vector<PixelRun> MaskTintRuns(const RgbBitmap& colorMask, const RgbBitmap& dst, const IntRect& rect) {
  std::vector<PixelRun> runs;
  const IntRect r = Intersect(rect, Bounds(dst));
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* t = colorMask.Row(y);
    int x = r.left;
    while (x < r.right) {
      auto passes = [t](int at) { return t[at * 3] <= 10 && t[at * 3 + 1] <= 10 && t[at * 3 + 2] <= 10; };
      while (x < r.right && !passes(x)) ++x;
      const int start = x;
      while (x < r.right && passes(x)) ++x;
      if (x > start) runs.push_back({y, start, x});
    }
  }
  return runs;
}

namespace {

// The per-byte addend a * channel of a tint, laid out for rows of width pixels.
const uint16_t* TintPattern(uint32_t colour, unsigned a, int width) {
  // One buffer per thread, grown when needed and rewritten by each call, so the returned pointer
  // holds only until the next call on the same thread.
  thread_local std::vector<uint16_t> add;
  if (add.size() < size_t(width) * 3) add.resize(size_t(width) * 3);
  const uint16_t channel[3] = {uint16_t(a * (colour & 0xFF)), uint16_t(a * ((colour >> 8) & 0xFF)),
                               uint16_t(a * ((colour >> 16) & 0xFF))};
  for (int i = 0; i < width * 3; ++i) add[size_t(i)] = channel[i % 3];
  return add.data();
}

unsigned TintAlpha(int opacity) { return unsigned((opacity >= 0 && opacity <= 255) ? opacity : 100); }

// a * channel + keep * old stays below 65536 since a + keep = 255. from may
// be to itself: every byte is read before it is written.
void Blend(const uint8_t* from, uint8_t* to, int bytes, const uint16_t* pattern, uint16_t keep) {
#if defined(__SSE2__)
  if (bytes >= 16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(short(keep));
    auto blend16 = [&](__m128i in, int at) {
      // Bytes are widened to 16 bits in two halves to make room for the products. The low 16 bits
      // of each product are the whole value, and the shift is a logical one, so sums above 32767
      // are not taken as negative.
      const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(in, zero), factor),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + at)));
      const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(in, zero), factor),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + at + 8)));
      return _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
    };
    // The last 16 bytes as one step that may overlap the one before it; read
    // first, so in place it blends the original bytes, and written last.
    const int last = bytes - 16;
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + last));
    // For 40 bytes last is 24: the loop blends at 0 and 16, and the tail covers 24 to 39, writing
    // 24 to 31 a second time with the same result.
    for (int i = 0; i < last; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                       blend16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + last), blend16(tail, last));
    return;
  }
#endif
  // Dividing by 256 instead of 255 rounds slightly down: with a = 100, a channel of 255 over an
  // old 200 gives (25500 + 31000) >> 8 = 220, and full opacity turns 255 into 254.
  for (int i = 0; i < bytes; ++i) to[i] = uint8_t((pattern[i] + keep * from[i]) >> 8);
}

}  // namespace

// With a base the result depends only on the saved pixels, so tinting again with another colour
// replaces the last tint. Without one the blend is done in place and repeated calls add up. The
// base must hold three bytes for each pixel of the runs, without gaps.
void TintRuns(RgbBitmap& dst, std::span<const PixelRun> runs, uint32_t colour, int opacity, const uint8_t* base) {
  if (runs.empty()) return;
  const unsigned a = TintAlpha(opacity);
  int widest = 0;
  size_t total = 0;
  for (const PixelRun& run : runs) {
    widest = std::max(widest, run.right - run.left);
    total += size_t(run.right - run.left) * 3;
  }
  // A run starts on a whole pixel, so one pattern beginning with red fits all of them and need
  // only be as long as the widest.
  const uint16_t* pattern = TintPattern(colour, a, widest);
  // Each run is a different row, mostly out of the cache between two LED
  // frames: asking for a later run's row early overlaps the waits.
  constexpr size_t Ahead = 8;
  auto ask = [&dst](const PixelRun& run) {
    uint8_t* row = dst.Row(run.y);
    __builtin_prefetch(row + run.left * 3, 1);
    __builtin_prefetch(row + run.right * 3 - 1, 1);
  };
  for (size_t i = 0; i < std::min(Ahead, runs.size()); ++i) ask(runs[i]);
  // The base is read in one stream, but every item's starts cold.
  const uint8_t* const baseEnd = base ? base + total : nullptr;
  constexpr int BaseAhead = 512;
  if (base)
    for (const uint8_t* p = base; p < std::min(base + BaseAhead, baseEnd); p += 64) __builtin_prefetch(p);
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i + Ahead < runs.size()) ask(runs[i + Ahead]);
    if (base && base + BaseAhead < baseEnd) __builtin_prefetch(base + BaseAhead);
    const PixelRun& run = runs[i];
    uint8_t* to = dst.Row(run.y) + run.left * 3;
    const int bytes = (run.right - run.left) * 3;
    Blend(base ? base : to, to, bytes, pattern, uint16_t(255 - a));
    if (base) base += bytes;
  }
}

// Packs the pixels of the runs one after another, the form TintRuns reads as its base. Taken after
// a tint, they would contain that tint.
std::vector<uint8_t> RunPixels(const RgbBitmap& picture, std::span<const PixelRun> runs) {
  std::vector<uint8_t> pixels;
  size_t bytes = 0;
  for (const PixelRun& run : runs) bytes += size_t(run.right - run.left) * 3;
  pixels.reserve(bytes);
  for (const PixelRun& run : runs) {
    const uint8_t* row = picture.Row(run.y);
    pixels.insert(pixels.end(), row + run.left * 3, row + run.right * 3);
  }
  return pixels;
}

void TintColour(RgbBitmap& dst, const RgbBitmap* colorMask, const IntRect& rect, uint32_t colour, int opacity) {
  if (rect.IsEmpty()) return;
  const int a = (opacity >= 0 && opacity <= 255) ? opacity : 100;
  const bool useMask = MaskCoversPicture(colorMask, dst);
  // A mask marks its places with near-black, at most 10 a channel. Without one the picture's own
  // dark pixels are tinted, and up to 50 counts as dark.
  const int threshold = useMask ? 10 : 50;
  // Unsigned and hoisted: the keyboard view tints every key on every LED frame.
  const unsigned keep = unsigned(255 - a);
  const unsigned add[3] = {unsigned(a) * (colour & 0xFF), unsigned(a) * ((colour >> 8) & 0xFF),
                           unsigned(a) * ((colour >> 16) & 0xFF)};
  const unsigned limit = unsigned(threshold);
  const IntRect r = Intersect(rect, Bounds(dst));
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* p = dst.Row(y) + r.left * 3;
    // Without a mask the test reads the pixel about to be changed, so a later tint of the same
    // place judges the colour this one left.
    const uint8_t* t = useMask ? colorMask->Row(y) + r.left * 3 : p;
    for (int x = r.left; x < r.right; ++x, p += 3, t += 3) {
      if (t[0] > limit || t[1] > limit || t[2] > limit) continue;
      p[0] = uint8_t((add[0] + keep * p[0]) >> 8);
      p[1] = uint8_t((add[1] + keep * p[1]) >> 8);
      p[2] = uint8_t((add[2] + keep * p[2]) >> 8);
    }
  }
}

// Rounds up, so any progress shows: 1 in 0..300 gives (100 + 299) / 300 = 1. Equal or swapped
// limits give 0, and 64 bits hold the difference of any two limits.
int ProgressBarPercent(int value, int minimum, int maximum) {
  const int64_t v = std::clamp<int64_t>(value, std::min(minimum, maximum), std::max(minimum, maximum));
  int64_t range = int64_t(maximum) - minimum;
  if (range <= 0) range = 1;
  const int64_t percent = ((v - minimum) * 100 + range - 1) / range;
  return int(std::clamp<int64_t>(percent, 0, 100));
}

// Rounds down, so 100 appears only at the maximum: 299 in 0..300 gives 99 here, while
// ProgressBarPercent gives 100.
int ProgressTextPercent(int value, int minimum, int maximum) {
  const int64_t v = std::clamp<int64_t>(value, std::min(minimum, maximum), std::max(minimum, maximum));
  int64_t range = int64_t(maximum) - minimum;
  if (range <= 0) range = 1;
  return int(std::clamp<int64_t>((v - minimum) * 100 / range, 0, 100));
}

IntRect ProgressBarRect(const IntRect& part, int percent, bool reversed) {
  IntRect bar = part;
  if (part.Width() < part.Height()) {
    // The part to leave empty is cut off the top, so a tall bar grows upwards, or downwards when
    // reversed: at 25 percent of 200 rows r is 150 and the lowest 50 remain.
    const int r = (100 - percent) * part.Height() / 100;
    if (reversed)
      bar.bottom -= r;
    else
      bar.top += r;
  } else {
    // Rounding the cut down favours the bar: 1 percent of 50 pixels cuts 49 and leaves 1. A square
    // part is treated as a wide one.
    const int r = (100 - percent) * part.Width() / 100;
    if (reversed)
      bar.left += r;
    else
      bar.right -= r;
  }
  return bar;
}

}  // namespace q905
