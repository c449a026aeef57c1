#pragma once
// A 24-bit picture held in memory: rows of 3-byte pixels in red, green, blue
// order, each row padded to a multiple of four bytes so a QImage can wrap the
// rows without copying. Colours are passed as 0xBBGGRR (red in the low byte).
// The pixels come from calloc: a large picture starts as pages the system
// hands out zeroed on first touch, so a new picture costs no fill pass and
// the parts of it never written cost no memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

namespace q905 {

inline constexpr int MaxPictureSide = 8192;

struct IntRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const IntRect&) const = default;
};

IntRect Intersect(const IntRect& a, const IntRect& b);

class RgbBitmap {
 public:
  RgbBitmap() = default;
  // Black picture; sides outside 1..MaxPictureSide give an empty picture.
  RgbBitmap(int width, int height);
  RgbBitmap(const RgbBitmap& other);
  RgbBitmap& operator=(const RgbBitmap& other);
  // A moved-from picture is empty.
  RgbBitmap(RgbBitmap&& other) noexcept { *this = std::move(other); }
  RgbBitmap& operator=(RgbBitmap&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    stride_ = std::exchange(other.stride_, 0);
    data_ = std::move(other.data_);
    return *this;
  }

  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  uint8_t* Row(int y) { return data_.get() + static_cast<std::size_t>(y) * stride_; }
  const uint8_t* Row(int y) const { return data_.get() + static_cast<std::size_t>(y) * stride_; }
  uint8_t* Bits() { return data_.get(); }
  const uint8_t* Bits() const { return data_.get(); }

  bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // 0xBBGGRR; 0 outside the picture.
  uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t colour);
  void Fill(const IntRect& rect, uint32_t colour);

  // Same size and pixels (the padding of the rows left out).
  bool operator==(const RgbBitmap& other) const;

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  size_t Bytes() const { return static_cast<size_t>(stride_) * height_; }

  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::unique_ptr<uint8_t[], Free> data_;
};

// Copies the rectangle from src to the same place in dst, clipped to both.
void CopyBlock(const RgbBitmap& src, RgbBitmap& dst, const IntRect& rect);
// Copies a rectangle of src starting at (srcX, srcY) to dst at dstRect, clipped.
void CopyArea(const RgbBitmap& src, int srcX, int srcY, RgbBitmap& dst, const IntRect& dstRect);

}  // namespace q905
