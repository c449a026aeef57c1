/*
 * Keeps a picture as one block of padded rows and gives the clipped drawing steps that work on it.
 * SetPixel, Fill and the copies cut what they are asked for to the picture, so a rectangle may
 * hang over an edge, while Row does no check of its own. A failed allocation, like a size out of
 * range, leaves an empty picture, so IsEmpty is the test after making or copying one.
 */
#include "skin/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace q905 {

IntRect Intersect(const IntRect& a, const IntRect& b) {
  IntRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.IsEmpty()) return {};
  return r;
}

RgbBitmap::RgbBitmap(int width, int height) {
  if (width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide) return;
  width_ = width;
  height_ = height;
  // Rounds the row up to a multiple of four: 5 pixels need 15 bytes, and (15 + 3) & ~3 gives 16.
  stride_ = (width * 3 + 3) & ~3;
  data_.reset(static_cast<uint8_t*>(std::calloc(Bytes(), 1)));
  if (!data_) width_ = height_ = stride_ = 0;
}

RgbBitmap::RgbBitmap(const RgbBitmap& other) { *this = other; }

RgbBitmap& RgbBitmap::operator=(const RgbBitmap& other) {
  if (this == &other) return *this;
  // The old pixels go before the new block is asked for, so if malloc fails this picture ends up
  // empty rather than keeping its old content.
  data_.reset();
  width_ = height_ = stride_ = 0;
  if (!other.data_) return *this;
  // Every byte is written by the copy: no zeroing first.
  data_.reset(static_cast<uint8_t*>(std::malloc(other.Bytes())));
  if (!data_) return *this;
  width_ = other.width_;
  height_ = other.height_;
  stride_ = other.stride_;
  std::memcpy(data_.get(), other.data_.get(), Bytes());
  return *this;
}

bool RgbBitmap::operator==(const RgbBitmap& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  for (int y = 0; y < height_; ++y)
    if (std::memcmp(Row(y), other.Row(y), static_cast<size_t>(width_) * 3) != 0) return false;
  return true;
}

uint32_t RgbBitmap::Pixel(int x, int y) const {
  if (!InBounds(x, y)) return 0;
  const uint8_t* p = Row(y) + x * 3;
  return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
}

void RgbBitmap::SetPixel(int x, int y, uint32_t colour) {
  if (!InBounds(x, y)) return;
  uint8_t* p = Row(y) + x * 3;
  p[0] = colour & 0xFF;
  p[1] = (colour >> 8) & 0xFF;
  p[2] = (colour >> 16) & 0xFF;
}

void RgbBitmap::Fill(const IntRect& rect, uint32_t colour) {
  IntRect r = Intersect(rect, {0, 0, width_, height_});
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* p = Row(y) + r.left * 3;
    for (int x = r.left; x < r.right; ++x, p += 3) {
      p[0] = colour & 0xFF;
      p[1] = (colour >> 8) & 0xFF;
      p[2] = (colour >> 16) & 0xFF;
    }
  }
}

void CopyBlock(const RgbBitmap& src, RgbBitmap& dst, const IntRect& rect) {
  CopyArea(src, rect.left, rect.top, dst, rect);
}

void CopyArea(const RgbBitmap& src, int srcX, int srcY, RgbBitmap& dst, const IntRect& dstRect) {
  // Clip the destination, then shift the source by the same amount.
  IntRect d = Intersect(dstRect, {0, 0, dst.Width(), dst.Height()});
  if (d.IsEmpty()) return;
  int sx = srcX + (d.left - dstRect.left);
  int sy = srcY + (d.top - dstRect.top);
  IntRect s = Intersect({sx, sy, sx + d.Width(), sy + d.Height()}, {0, 0, src.Width(), src.Height()});
  if (s.IsEmpty()) return;
  // What the source clip cut off on the left or top moves the destination too: with srcX -2 and
  // d.left 10, s.left is 0 and d.left becomes 12.
  d.left += s.left - sx;
  d.top += s.top - sy;
  const int w = s.Width();
  for (int row = 0; row < s.Height(); ++row)
    std::memmove(dst.Row(d.top + row) + d.left * 3, src.Row(s.top + row) + s.left * 3, static_cast<size_t>(w) * 3);
}

}  // namespace q905
