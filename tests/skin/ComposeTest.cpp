// Pixel rules of the composition: slanted copies, tints, the hue bar, the
// progress bar and the window shape runs.

#include "skin/Compose.h"
#include "skin/MaskShape.h"
#include "SkinFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace q905 {
namespace {

using test::Solid;

TEST(ComposeTest, SlantedCopyRows) {
  const RgbBitmap src = Solid(60, 30, 0xFFFFFF);
  RgbBitmap dst(60, 30);
  // Left slant 10 over a 20-row item: top row from left + 10, bottom row from left + 1.
  CopyWithSlant(src, dst, {10, 5, 40, 25}, 10, 0);
  EXPECT_EQ(dst.Pixel(19, 5), 0u);
  EXPECT_EQ(dst.Pixel(20, 5), 0xFFFFFFu);
  EXPECT_EQ(dst.Pixel(10, 24), 0u);
  EXPECT_EQ(dst.Pixel(11, 24), 0xFFFFFFu);
  EXPECT_EQ(dst.Pixel(39, 24), 0xFFFFFFu);
  EXPECT_EQ(dst.Pixel(40, 24), 0u);
  // A negative right slant pulls the top row's right edge in; -4 + 0.5 cut
  // toward zero is -3.
  RgbBitmap dst2(60, 30);
  CopyWithSlant(src, dst2, {10, 5, 40, 25}, 0, -4);
  EXPECT_EQ(dst2.Pixel(36, 5), 0xFFFFFFu);
  EXPECT_EQ(dst2.Pixel(37, 5), 0u);
  EXPECT_EQ(dst2.Pixel(39, 24), 0xFFFFFFu);
}

TEST(ComposeTest, TintRules) {
  // Opacity 255 over a black key pixel: each channel scaled by 255/256.
  RgbBitmap dst = Solid(10, 10, 0x000000);
  const RgbBitmap mask = Solid(10, 10, 0x000000);
  TintColour(dst, &mask, {0, 0, 10, 10}, 0xFFFFFF, 255);
  EXPECT_EQ(dst.Pixel(3, 3), 0xFEFEFEu);
  // Without a colour mask only the item's own dark pixels (<= 50) take the tint.
  RgbBitmap own = Solid(10, 1, 0x323232);
  own.SetPixel(5, 0, 0x333232);
  TintColour(own, nullptr, {0, 0, 10, 1}, 0x0000FF, -1);  // opacity outside 0..255: 100
  EXPECT_EQ(own.Pixel(0, 0),
            uint32_t((100 * 255 + 155 * 0x32) / 256) | ((155 * 0x32 / 256) << 8) | ((155 * 0x32 / 256) << 16));
  EXPECT_EQ(own.Pixel(5, 0), 0x333232u);
  // A mask smaller than the composition is not used: threshold 50 on the composition.
  RgbBitmap dark = Solid(10, 1, 0x0B0B0B);
  const RgbBitmap smallMask = Solid(9, 1, 0xFFFFFF);
  TintColour(dark, &smallMask, {0, 0, 10, 1}, 0xFFFFFF, 255);
  EXPECT_NE(dark.Pixel(0, 0), 0x0B0B0Bu);
}

// A picture whose every pixel differs from its neighbours.
RgbBitmap Noise(int w, int h, uint32_t seed) {
  RgbBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      b.SetPixel(x, y, seed >> 8);
    }
  return b;
}

TEST(ComposeTest, TintRunsFromTheMaskChangeExactlyWhatTintColourChanges) {
  // Mask channels around the threshold of 10, in runs of every length.
  RgbBitmap mask(67, 23);
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) {
      const int level = ((x * 7 + y * 3) / (1 + y % 5)) % 3 == 0 ? 11 : 10 - (x + y) % 11;
      const int channel = (x + y) % 3;
      mask.SetPixel(x, y, (0x0A0A0Au & ~(0xFFu << (8 * channel))) | (uint32_t(level) << (8 * channel)));
    }
  const RgbBitmap base = Noise(64, 20, 7);  // the mask covers it
  for (const IntRect rect : {IntRect{0, 0, 64, 20}, IntRect{3, 2, 40, 17}, IntRect{-5, -3, 10, 4},
                             IntRect{60, 18, 90, 40}, IntRect{8, 8, 9, 9}}) {
    const std::vector<PixelRun> runs = MaskTintRuns(mask, base, rect);
    for (int opacity : {0, 1, 100, 120, 254, 255, -1, 256}) {
      for (uint32_t colour : {0x000000u, 0xFFFFFFu, 0x12C0FFu}) {
        RgbBitmap expected = base, actual = base;
        TintColour(expected, &mask, rect, colour, opacity);
        TintRuns(actual, runs, colour, opacity);
        ASSERT_EQ(actual, expected) << rect.left << "," << rect.top << " opacity " << opacity << " colour " << colour;
        // Over the base's pixels gathered beforehand, whatever the runs hold now.
        RgbBitmap over = Noise(64, 20, 9);
        for (int y = 0; y < over.Height(); ++y)
          for (int x = 0; x < over.Width(); ++x)
            if (std::none_of(runs.begin(), runs.end(),
                             [&](const PixelRun& r) { return r.y == y && x >= r.left && x < r.right; }))
              over.SetPixel(x, y, base.Pixel(x, y));
        TintRuns(over, runs, colour, opacity, RunPixels(base, runs).data());
        ASSERT_EQ(over, expected) << rect.left << "," << rect.top << " opacity " << opacity << " from the base";
      }
    }
  }
  EXPECT_TRUE(MaskCoversPicture(&mask, base));
  EXPECT_FALSE(MaskCoversPicture(&base, mask));
  EXPECT_FALSE(MaskCoversPicture(nullptr, base));
}

TEST(ComposeTest, SpectrumAndTintWhite) {
  RgbBitmap dst(800, 3);
  FillSpectrum(dst, {0, 0, 768, 3});
  EXPECT_EQ(dst.Pixel(0, 0), 0x0000FFu);    // red
  EXPECT_EQ(dst.Pixel(255, 0), 0xFF0000u);  // blue
  EXPECT_EQ(dst.Pixel(510, 0), 0x00FF00u);  // green
  EXPECT_EQ(dst.Pixel(510, 2), 0x00FF00u);  // every row the same
  EXPECT_EQ(dst.Pixel(780, 0), 0u);

  RgbBitmap swatch = Solid(4, 1, 0xE6E6E6);
  swatch.SetPixel(1, 0, 0xE5FFFF);
  TintWhitePixels(swatch, {0, 0, 4, 1}, 0x123456);
  EXPECT_EQ(swatch.Pixel(0, 0), 0x123456u);
  EXPECT_EQ(swatch.Pixel(1, 0), 0xE5FFFFu);
}

TEST(ComposeTest, ProgressPercentages) {
  EXPECT_EQ(ProgressBarPercent(1, 0, 3), 34);
  EXPECT_EQ(ProgressTextPercent(1, 0, 3), 33);
  EXPECT_EQ(ProgressBarPercent(-5, 0, 100), 0);
  EXPECT_EQ(ProgressBarPercent(500, 0, 100), 100);
  EXPECT_EQ(ProgressBarPercent(7, 5, 5), 0);  // empty range taken as 1
  // 50 % of a 101-pixel bar moves the right edge in by 50.
  EXPECT_EQ(ProgressBarRect({0, 0, 101, 10}, 50, false), (IntRect{0, 0, 51, 10}));
  EXPECT_EQ(ProgressBarRect({0, 0, 101, 10}, 50, true), (IntRect{50, 0, 101, 10}));
  EXPECT_EQ(ProgressBarRect({0, 0, 10, 100}, 25, false), (IntRect{0, 75, 10, 100}));
  EXPECT_EQ(ProgressBarRect({0, 0, 10, 100}, 25, true), (IntRect{0, 0, 10, 25}));
}

std::span<const uint8_t> Span(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())};
}

TEST(ComposeTest, MaskRuns) {
  RgbBitmap mask = Solid(30, 3, 0xFFFFFF);
  mask.Fill({10, 0, 20, 1}, 0x000000);
  mask.Fill({5, 1, 30, 2}, 0x123456);
  const QByteArray file = test::EncodeBmp24(mask);
  auto dib = ReadRawDib(Span(file));
  ASSERT_TRUE(dib);
  auto runs = MaskRuns(*dib, 0xFFFFFF);
  ASSERT_TRUE(runs);
  // Row 0: one run 10..20; row 1: a run reaching the right edge includes the last column; row 2: nothing.
  EXPECT_EQ(*runs, (std::vector<IntRect>{{10, 0, 20, 1}, {5, 1, 30, 2}}));
  const QRegion region = RegionFromRuns(*runs);
  EXPECT_TRUE(region.contains(QPoint(29, 1)));
  EXPECT_FALSE(region.contains(QPoint(9, 0)));
}

TEST(ComposeTest, MaskDepths) {
  // 16 bits compare 5-6-5 values, 8 bits palette entries; 1 bit gives no region.
  RawDib d16;
  d16.width = 3;
  d16.height = 1;
  d16.bitsPerPixel = 16;
  d16.stride = 8;
  d16.rows = {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0, 0};
  EXPECT_EQ(*MaskRuns(d16, 0xFFFFFF), (std::vector<IntRect>{{1, 0, 2, 1}}));
  RawDib d8 = d16;
  d8.bitsPerPixel = 8;
  d8.stride = 4;
  d8.rows = {1, 0, 1, 0};
  d8.palette = {0x00000000, 0x00FFFFFF};
  EXPECT_EQ(*MaskRuns(d8, 0xFFFFFF), (std::vector<IntRect>{{1, 0, 2, 1}}));
  RawDib d32 = d16;
  d32.bitsPerPixel = 32;
  d32.stride = 12;
  d32.rows = {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x00};
  EXPECT_EQ(*MaskRuns(d32, 0xFFFFFF), (std::vector<IntRect>{{1, 0, 2, 1}}));  // fourth byte must be 0
  d32.bitsPerPixel = 1;
  EXPECT_FALSE(MaskRuns(d32, 0xFFFFFF));
  EXPECT_FALSE(RegionFromMaskFile(QStringLiteral(Q905_TEST_DATA_DIR "/images/pal1.bmp"), 0xFFFFFF));
  EXPECT_FALSE(RegionFromMaskFile(QStringLiteral(Q905_TEST_DATA_DIR "/images/bad-truncated.bmp"), 0xFFFFFF));
}

}  // namespace
}  // namespace q905
