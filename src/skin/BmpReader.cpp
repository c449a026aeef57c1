/*
 * Turns the bytes of a bitmap file into pixels, with one header check shared by all the ways in.
 * ParseBmpLayout proves that headers, palette and uncompressed rows lie inside the file, and
 * ConvertRow and ReadRawDib index without checks because of it. Run-length data has no fixed row
 * size, so its bounds are checked while the stream is walked: DecodeRle8 does so in one pass for a
 * whole picture, and BmpAreaReader::Open does so once to note where rows start, which DecodeRow
 * then uses to decode a part of a single row.
 */
#include "skin/BmpReader.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace q905 {
namespace {

constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiRle8 = 1;
constexpr uint32_t BiBitfields = 3;

// Byte offsets inside the file header and the info headers.
constexpr size_t FileHeaderSize = 14;
constexpr size_t OffBitsAt = 10;
constexpr size_t InfoSizeAt = 14;
constexpr size_t InfoWidthAt = 18;
constexpr size_t InfoHeightAt = 22;
constexpr size_t InfoBitCountAt = 28;
constexpr size_t InfoCompressionAt = 30;
constexpr size_t InfoClrUsedAt = 46;
constexpr size_t InfoMasksAt = 54;
constexpr size_t CoreWidthAt = 18;
constexpr size_t CoreHeightAt = 20;
constexpr size_t CoreBitCountAt = 24;
static_assert(InfoMasksAt == FileHeaderSize + 40, "masks follow the 40-byte header");
static_assert(CoreBitCountAt + 2 == FileHeaderSize + 12, "core header is 12 bytes");

uint16_t Le16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

std::optional<BmpLayout> ParseBmpLayout(std::span<const uint8_t> b) {
  // Eighteen bytes reach just past the info size field, so it can be read; the fields behind it
  // are read only once the whole info header is known to be there.
  if (b.size() < FileHeaderSize + 4 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const uint32_t infoSize = Le32(b, InfoSizeAt);
  const bool core = infoSize == 12;
  if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
    return std::nullopt;
  if (b.size() < FileHeaderSize + infoSize) return std::nullopt;

  BmpLayout h;
  // Held in 64 bits so that a stored height of -2147483648 can be negated without overflow; the
  // range check then refuses it.
  int64_t width, height;
  if (core) {
    width = Le16(b, CoreWidthAt);
    height = Le16(b, CoreHeightAt);
    h.bpp = Le16(b, CoreBitCountAt);
  } else {
    width = int32_t(Le32(b, InfoWidthAt));
    height = int32_t(Le32(b, InfoHeightAt));
    h.bpp = Le16(b, InfoBitCountAt);
    h.compression = Le32(b, InfoCompressionAt);
  }
  h.topDown = height < 0;
  if (height < 0) height = -height;
  if (width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide) return std::nullopt;
  h.width = int(width);
  h.height = int(height);

  switch (h.bpp) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return std::nullopt;
  }
  // The run-length decoders count rows from the bottom and take one palette index per byte, so
  // other depths and top-down files are turned away here.
  if (h.compression == BiRle8) {
    if (h.bpp != 8 || h.topDown) return std::nullopt;
  } else if (h.compression == BiBitfields) {
    if (h.bpp != 16 && h.bpp != 32) return std::nullopt;
  } else if (h.compression != BiRgb) {
    return std::nullopt;
  }

  size_t paletteAt = FileHeaderSize + infoSize;
  if (h.compression == BiBitfields) {
    size_t masksAt = InfoMasksAt;
    // After a 40-byte header the three masks are extra data and push the palette back by 12 bytes.
    // Longer headers hold them at the same offset, 54, and the header length check has covered
    // them: 14 + 52 is 54 + 12.
    if (infoSize == 40) {
      if (b.size() < masksAt + 12) return std::nullopt;
      paletteAt += 12;
    }
    for (int i = 0; i < 3; ++i) h.masks[i] = Le32(b, masksAt + 4 * i);
  } else if (h.bpp == 16) {
    // Without masks in the file a 16-bit pixel has five bits for each channel, red highest, and
    // its top bit is ignored.
    h.masks[0] = 0x7C00;
    h.masks[1] = 0x03E0;
    h.masks[2] = 0x001F;
  } else if (h.bpp == 32) {
    h.masks[0] = 0xFF0000;
    h.masks[1] = 0xFF00;
    h.masks[2] = 0xFF;
  }

  if (h.bpp <= 8) {
    const uint32_t maxColours = 1u << h.bpp;
    uint32_t count = core ? maxColours : Le32(b, InfoClrUsedAt);
    // A stored count of 0 stands for the full table, 16 entries at 4 bits. A shorter table is
    // accepted, and PaletteColour answers black for an index beyond it.
    if (count == 0) count = maxColours;
    if (count > maxColours) return std::nullopt;
    const size_t entry = core ? 3 : 4;
    // The first test keeps the unsigned subtraction from wrapping, and dividing the space left
    // avoids a product that could overflow.
    if (paletteAt > b.size() || (b.size() - paletteAt) / entry < count) return std::nullopt;
    h.palette.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      const size_t at = paletteAt + i * entry;
      // The fourth byte is kept because RawDib hands out the entries as stored; the 12-byte
      // header's entries have only three.
      h.palette[i] = b[at] | (b[at + 1] << 8) | (uint32_t(b[at + 2]) << 16) | (core ? 0u : uint32_t(b[at + 3]) << 24);
    }
  }

  h.pixelOffset = Le32(b, OffBitsAt);
  if (h.pixelOffset >= b.size()) return std::nullopt;
  // Stored rows fill whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4
  // words, so 16 bytes.
  h.stride = ((size_t(h.width) * h.bpp + 31) / 32) * 4;
  // This lets uncompressed rows be read later without a bounds check. Run-length data is left out,
  // as its length is known only by walking it.
  if (h.compression != BiRle8 && (b.size() - h.pixelOffset) / h.stride < size_t(h.height)) return std::nullopt;
  return h;
}

// Scales a masked channel to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  explicit Channel(uint32_t m) : mask(m) {
    // A zero mask keeps max at 0, for which Get returns 0. Going on would shift by 32, which is
    // undefined for a 32-bit value.
    if (m == 0) return;
    shift = std::countr_zero(m);
    max = m >> shift;
  }
  uint8_t Get(uint32_t pixel) const {
    if (max == 0) return 0;
    const uint64_t v = (pixel & mask) >> shift;
    // Scales with rounding: for mask 0x7C00 max is 31, so a stored 16 becomes (16 * 255 + 15) / 31
    // = 132. The 64-bit value keeps the product from overflowing under a wide mask.
    return uint8_t((v * 255 + max / 2) / max);
  }
};

// Palette entries are stored blue first; the picture wants 0xBBGGRR.
uint32_t PaletteColour(const std::vector<uint32_t>& palette, uint32_t index) {
  if (index >= palette.size()) return 0;
  const uint32_t e = palette[index];
  return ((e >> 16) & 0xFF) | (e & 0xFF00) | ((e & 0xFF) << 16);
}

// Below 8 bits the leftmost pixel sits in the highest bits: at 1 bit, x = 3 is bit 4 of the first
// byte; at 4 bits, x = 2 is the high half of the second byte. The caller keeps x inside the row.
uint32_t StoredValue(const uint8_t* p, int bpp, int x) {
  switch (bpp) {
    case 1: return (p[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8: return p[x];
    case 16: return p[2 * x] | (p[2 * x + 1] << 8);
    case 24: return p[3 * x] | (p[3 * x + 1] << 8) | (uint32_t(p[3 * x + 2]) << 16);
    case 32: return p[4 * x] | (p[4 * x + 1] << 8) | (uint32_t(p[4 * x + 2]) << 16) | (uint32_t(p[4 * x + 3]) << 24);
    default: return 0;
  }
}

// Pixels x0..x1 of one stored row (uncompressed) into the picture's row.
void ConvertRow(const BmpLayout& h, const uint8_t* stored, int x0, int x1, uint8_t* dst) {
  const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
  dst += x0 * 3;
  for (int x = x0; x < x1; ++x, dst += 3) {
    const uint32_t v = StoredValue(stored, h.bpp, x);
    if (h.bpp <= 8) {
      const uint32_t c = PaletteColour(h.palette, v);
      dst[0] = c & 0xFF;
      dst[1] = (c >> 8) & 0xFF;
      dst[2] = (c >> 16) & 0xFF;
    } else if (h.bpp == 24) {
      // Stored blue first, so red is the third byte of the value.
      dst[0] = (v >> 16) & 0xFF;
      dst[1] = (v >> 8) & 0xFF;
      dst[2] = v & 0xFF;
    } else {
      dst[0] = red.Get(v);
      dst[1] = green.Get(v);
      dst[2] = blue.Get(v);
    }
  }
}

// Walks pairs of bytes. A first byte above 0 repeats the second as an index; after a 0, the second
// ends the row (0), ends the picture (1), jumps (2) or counts literal indices that follow. So 3,
// 7, 0, 0 draws index 7 three times and goes to the next row. Pixels jumped over stay black, and
// false means that the bytes ran out first.
bool DecodeRle8(std::span<const uint8_t> b, const BmpLayout& h, RgbBitmap& out) {
  size_t at = h.pixelOffset;
  int x = 0, row = 0;  // row counts from the bottom
  auto put = [&](uint32_t index) {
    // Pixels past the right edge are dropped but still counted, so an overlong run does not spill
    // into the next row.
    if (x < h.width && row < h.height) out.SetPixel(x, h.height - 1 - row, PaletteColour(h.palette, index));
    ++x;
  };
  while (row < h.height) {
    // The position never passes the end, since each step forward is checked first; that keeps this
    // unsigned subtraction from wrapping.
    if (b.size() - at < 2) return false;
    const uint8_t count = b[at], value = b[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(value);
      continue;
    }
    if (value == 0) {
      x = 0;
      ++row;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (b.size() - at < 2) return false;
      x += b[at];
      row += b[at + 1];
      at += 2;
    } else {
      // Literals are padded to an even length: 3 indices take 4 bytes. Skipping the pad byte keeps
      // the walk on pair boundaries.
      const size_t padded = (size_t(value) + 1) & ~size_t(1);
      if (b.size() - at < padded) return false;
      for (int i = 0; i < value; ++i) put(b[at + i]);
      at += padded;
    }
  }
  return true;
}

}  // namespace

uint32_t RawDib::PixelValue(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return StoredValue(rows.data() + size_t(y) * stride, bitsPerPixel, x);
}

std::optional<RawDib> ReadRawDib(std::span<const uint8_t> bytes) {
  auto h = ParseBmpLayout(bytes);
  if (!h || h->compression == BiRle8) return std::nullopt;
  RawDib dib;
  dib.width = h->width;
  dib.height = h->height;
  dib.bitsPerPixel = h->bpp;
  dib.stride = int(h->stride);
  dib.palette = h->palette;
  dib.rows.resize(h->stride * h->height);
  for (int r = 0; r < h->height; ++r) {
    // Bottom-up files are turned over here, so the rows come out top first whichever way they were
    // stored.
    const int y = h->topDown ? r : h->height - 1 - r;
    std::copy_n(bytes.data() + h->pixelOffset + size_t(r) * h->stride, h->stride,
                dib.rows.data() + size_t(y) * h->stride);
  }
  return dib;
}

std::optional<RgbBitmap> DecodeBmp(std::span<const uint8_t> bytes) {
  auto h = ParseBmpLayout(bytes);
  if (!h) return std::nullopt;
  RgbBitmap out(h->width, h->height);
  // The sizes have passed the range check, so an empty picture here means that the allocation
  // failed.
  if (out.IsEmpty()) return std::nullopt;
  if (h->compression == BiRle8) {
    if (!DecodeRle8(bytes, *h, out)) return std::nullopt;
    return out;
  }
  // Straight from the file's rows into the picture.
  for (int y = 0; y < h->height; ++y) {
    const int stored = h->topDown ? y : h->height - 1 - y;
    ConvertRow(*h, bytes.data() + h->pixelOffset + size_t(stored) * h->stride, 0, h->width, out.Row(y));
  }
  return out;
}

std::optional<BmpAreaReader> BmpAreaReader::Open(std::vector<uint8_t> bytes) {
  auto h = ParseBmpLayout(bytes);
  if (!h) return std::nullopt;
  BmpAreaReader reader;
  reader.layout_ = std::move(*h);
  if (reader.layout_.compression == BiRle8) {
    // Where each row's data starts, found by walking the stream once without
    // writing; a row the stream jumps over keeps no start.
    const std::span<const uint8_t> b(bytes);
    reader.rowStarts_.assign(size_t(reader.layout_.height), RowStart{});
    size_t at = reader.layout_.pixelOffset;
    int x = 0, row = 0;
    bool ended = false;
    reader.rowStarts_[0] = {at, 0};
    while (row < reader.layout_.height && b.size() - at >= 2) {
      const uint8_t count = b[at], value = b[at + 1];
      at += 2;
      if (count > 0) {
        x += count;
        continue;
      }
      if (value == 0) {
        x = 0;
        // The row number only grows, so a row gets at most one start, taken just behind the marker
        // that ended the row before it.
        if (++row < reader.layout_.height) reader.rowStarts_[size_t(row)] = {at, 0};
      } else if (value == 1) {
        ended = true;
        break;
      } else if (value == 2) {
        if (b.size() - at < 2) break;
        x += b[at];
        const int down = b[at + 1];
        at += 2;
        if (down > 0) {
          row += down;
          // A jump down enters its row at the column reached: from column 5, a jump of 3 right and
          // 2 down starts that row at column 8, and the row passed over keeps no start.
          if (row < reader.layout_.height) reader.rowStarts_[size_t(row)] = {at, x};
        }
      } else {
        const size_t padded = (size_t(value) + 1) & ~size_t(1);
        if (b.size() - at < padded) break;
        x += value;
        at += padded;
      }
    }
    // A stream cut short is refused, as DecodeBmp refuses it.
    if (!ended && row < reader.layout_.height) return std::nullopt;
  }
  reader.bytes_ = std::move(bytes);
  return reader;
}

void BmpAreaReader::DecodeRow(int y, int x0, int x1, RgbBitmap& out) const {
  const BmpLayout& h = layout_;
  // The picture must be at least as large as the file's, since the pixels are written through a
  // bare row pointer.
  if (y < 0 || y >= h.height || out.Width() < h.width || out.Height() < h.height) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, h.width);
  if (x0 >= x1) return;
  uint8_t* dst = out.Row(y);
  if (h.compression != BiRle8) {
    const int stored = h.topDown ? y : h.height - 1 - y;
    ConvertRow(h, bytes_.data() + h.pixelOffset + size_t(stored) * h.stride, x0, x1, dst);
    return;
  }
  // Starts are listed from the bottom row up, while y counts from the top.
  const RowStart start = rowStarts_[size_t(h.height - 1 - y)];
  if (start.at == 0) return;  // no data: the row stays black
  const std::span<const uint8_t> b(bytes_);
  size_t at = start.at;
  int x = start.x;
  auto put = [&](uint32_t index) {
    // Pixels left of x0 are walked but not written, because a column can be found only by
    // following the runs from the row's start.
    if (x >= x0 && x < x1) {
      const uint32_t c = PaletteColour(h.palette, index);
      dst[3 * x] = c & 0xFF;
      dst[3 * x + 1] = (c >> 8) & 0xFF;
      dst[3 * x + 2] = (c >> 16) & 0xFF;
    }
    ++x;
  };
  while (x < x1 && b.size() - at >= 2) {
    const uint8_t count = b[at], value = b[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count && x < x1; ++i) put(value);
      continue;
    }
    if (value == 0 || value == 1) return;
    if (value == 2) {
      // A jump that goes down leaves this row, so decoding ends; one that only goes right skips
      // pixels, which keep what the picture held.
      if (b.size() - at < 2 || b[at + 1] > 0) return;
      x += b[at];
      at += 2;
      continue;
    }
    const size_t padded = (size_t(value) + 1) & ~size_t(1);
    if (b.size() - at < padded) return;
    for (int i = 0; i < value && x < x1; ++i) put(b[at + i]);
    at += padded;
  }
}

}  // namespace q905
