/*
 * Encodes a picture as an 8-bit palette bitmap where its colours allow, and otherwise hands it to
 * the 24-bit encoder. The pixels are flattened to a list and counted by colour; the count then
 * decides between an exact palette, a reduced one and the 24-bit form. Either palette route yields
 * one index per pixel, top row first, which EncodeBmp8 flips into file order and stores raw or
 * run-length coded. KeyClass steers the reduction, so a change to its thresholds also changes
 * which colours may merge.
 */
#include "Compact.h"

#include "Bmp.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace q905::skingen {

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiRle8 = 1;
constexpr int PaletteSize = 256;
// Reducing small pictures saves next to nothing; they stay exact.
constexpr qsizetype SmallestReducedPicture = 128 * 128;
// Beyond this many colours a picture is not one of ours; keep it exact.
constexpr size_t MostColoursReduced = 1 << 16;
// The most frequent colours always keep their exact value.
constexpr size_t ExactCommonColours = 32;

void Put16(QByteArray& b, int at, uint16_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}

void Put32(QByteArray& b, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Rows bottom-up, each ended by an end-of-line code and the last by the
// end-of-bitmap code. Literal stretches of three or more pixels use the
// absolute mode; shorter ones are coded as runs of one.
QByteArray Rle8Rows(int width, int height, const std::vector<uint8_t>& indices) {
  QByteArray out;
  out.reserve(height * 8);
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = indices.data() + size_t(height - 1 - r) * size_t(width);
    int x = 0;
    // For the row 7 7 7 1 2 3 3 this writes the run 03 07, then 01 01 and 01 02 for the two single
    // pixels, then the run 02 03. Runs and literal stretches both stop at 255 because their length
    // is stored in one byte.
    while (x < width) {
      int run = 1;
      while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
      if (run >= 2) {
        out += char(run);
        out += char(row[x]);
        x += run;
        continue;
      }
      // A literal stretch ends where a run of two begins.
      int end = x + 1;
      while (end < width && end - x < 255 && !(end + 1 < width && row[end] == row[end + 1])) ++end;
      const int n = end - x;
      // After a zero byte, the values 0, 1 and 2 are control codes (end of line, end of bitmap,
      // move), so a literal stretch of that length cannot be written in absolute mode.
      if (n < 3) {
        for (int i = 0; i < n; ++i) {
          out += char(1);
          out += char(row[x + i]);
        }
      } else {
        out += char(0);
        out += char(n);
        out.append(reinterpret_cast<const char*>(row + x), n);
        // Absolute data must end on a 16-bit boundary; five literal pixels take 2 + 5 + 1 bytes.
        if (n & 1) out += char(0);
      }
      x = end;
    }
    out += char(0);
    out += char(r + 1 < height ? 0 : 1);
  }
  return out;
}

// The largest difference in a single channel, not a sum: (10, 20, 30) and (12, 15, 30) are 5
// apart.
int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

struct Indexed {
  std::vector<QRgb> palette;
  std::vector<uint8_t> indices;
};

std::vector<QRgb> Pixels(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::vector<QRgb> pixels;
  pixels.reserve(size_t(rgb.width()) * size_t(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // RGB32 carries a filled top byte. Clearing it leaves plain 0xRRGGBB values, which serve as
    // the map keys from here on.
    for (int x = 0; x < rgb.width(); ++x) pixels.push_back(line[x] & 0xFFFFFFu);
  }
  return pixels;
}

// Colours in order of first appearance with their pixel counts; nullopt past `limit`.
std::optional<std::vector<std::pair<QRgb, size_t>>> Histogram(const std::vector<QRgb>& pixels, size_t limit) {
  // Maps a colour to its position in the list, so the list keeps its order while lookups stay
  // fast.
  std::unordered_map<QRgb, size_t> slot;
  std::vector<std::pair<QRgb, size_t>> colours;
  for (QRgb p : pixels) {
    auto [it, added] = slot.try_emplace(p, colours.size());
    if (added) {
      // Exactly `limit` colours still pass; the next new one ends the count.
      if (colours.size() == limit) return std::nullopt;
      colours.emplace_back(p, 0);
    }
    ++colours[it->second].second;
  }
  return colours;
}

// The index must cover every colour in the pixels, since at() throws for one that is absent.
Indexed MapToPalette(const std::vector<QRgb>& pixels, std::vector<QRgb> palette,
                     const std::unordered_map<QRgb, uint8_t>& index) {
  Indexed out;
  out.palette = std::move(palette);
  out.indices.reserve(pixels.size());
  for (QRgb p : pixels) out.indices.push_back(index.at(p));
  return out;
}

// The common colours exactly, then, one at a time, the colour farthest from
// every palette entry of its key class, which keeps the largest per-channel
// error small. Every class present gets an entry of its own.
Indexed Reduce(const std::vector<QRgb>& pixels, std::vector<std::pair<QRgb, size_t>> colours) {
  // Stable, so colours with equal counts stay in order of first appearance and the same picture
  // gives the same palette.
  std::stable_sort(colours.begin(), colours.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  const size_t n = colours.size();
  // For each colour, the distance to the closest palette entry of its class so far, and which
  // entry that is. An owner of -1 means its class has no entry yet.
  std::vector<int> nearest(n, std::numeric_limits<int>::max());
  std::vector<int> owner(n, -1);
  std::vector<QRgb> palette;
  auto add = [&](size_t chosen) {
    const QRgb c = colours[chosen].first;
    const int cls = KeyClass(c);
    palette.push_back(c);
    for (size_t i = 0; i < n; ++i) {
      if (KeyClass(colours[i].first) != cls) continue;
      const int d = Distance(colours[i].first, c);
      // On a tie the earlier entry keeps the colour. The chosen colour itself drops to distance 0
      // and so is not picked again.
      if (d < nearest[i]) {
        nearest[i] = d;
        owner[i] = int(palette.size() - 1);
      }
    }
  };
  for (size_t i = 0; i < n && palette.size() < ExactCommonColours; ++i) add(i);
  // Picks up classes too rare to be among the common colours. Afterwards no owner is -1, which the
  // narrowing to a byte further down relies on. KeyClass has only five possible results, so the
  // palette is still far from full here.
  for (size_t i = 0; i < n; ++i)
    if (owner[i] < 0) add(i);
  while (palette.size() < PaletteSize) {
    size_t far = 0;
    for (size_t i = 1; i < n; ++i)
      if (nearest[i] > nearest[far]) far = i;
    // Every colour already has an exact entry, so another one would be a duplicate.
    if (nearest[far] == 0) break;
    add(far);
  }
  std::unordered_map<QRgb, uint8_t> index;
  for (size_t i = 0; i < n; ++i) index.emplace(colours[i].first, uint8_t(owner[i]));
  return MapToPalette(pixels, std::move(palette), index);
}

// Takes at most 256 colours, because positions are narrowed to a byte. Palette order is order of
// first appearance.
Indexed Exact(const std::vector<QRgb>& pixels, const std::vector<std::pair<QRgb, size_t>>& colours) {
  std::vector<QRgb> palette;
  std::unordered_map<QRgb, uint8_t> index;
  for (const auto& [c, count] : colours) {
    index.emplace(c, uint8_t(palette.size()));
    palette.push_back(c);
  }
  return MapToPalette(pixels, std::move(palette), index);
}

}  // namespace

int KeyClass(QRgb c) {
  const int r = qRed(c), g = qGreen(c), b = qBlue(c);
  const int lo = std::min({r, g, b}), hi = std::max({r, g, b});
  // White gives 8 + 4 = 12, (240, 235, 250) gives 4, (40, 20, 5) gives 2 and (10, 3, 0) gives 2 +
  // 1 = 3. A saturated (200, 40, 40) gives 0, since its lowest channel is under 230 and its
  // highest over 50.
  return ((c & 0xFFFFFFu) == 0xFFFFFFu ? 8 : 0) | (lo >= 230 ? 4 : 0) | (hi <= 50 ? 2 : 0) | (hi <= 10 ? 1 : 0);
}

QByteArray EncodeBmp8(int width, int height, const std::vector<QRgb>& palette, const std::vector<uint8_t>& indices,
                      bool rle) {
  const int stride = (width + 3) & ~3;
  QByteArray pixels;
  if (rle) {
    pixels = Rle8Rows(width, height, indices);
  } else {
    pixels = QByteArray(stride * height, '\0');
    for (int r = 0; r < height; ++r)
      std::copy_n(indices.data() + size_t(height - 1 - r) * size_t(width), width, pixels.data() + r * stride);
  }
  const int paletteBytes = 4 * int(palette.size());
  const int offset = FileHeaderSize + InfoHeaderSize + paletteBytes;
  QByteArray b(offset, '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(offset + pixels.size()));
  Put32(b, 10, uint32_t(offset));
  Put32(b, 14, InfoHeaderSize);
  Put32(b, 18, uint32_t(width));
  Put32(b, 22, uint32_t(height));
  Put16(b, 26, 1);
  Put16(b, 28, 8);
  Put32(b, 30, rle ? BiRle8 : BiRgb);
  Put32(b, 34, uint32_t(pixels.size()));
  Put32(b, 38, 2835);  // 72 dpi
  Put32(b, 42, 2835);
  // The palette may be shorter than 256 entries, so its length is stated here and the pixel offset
  // above moves with it.
  Put32(b, 46, uint32_t(palette.size()));
  Put32(b, 50, 0);
  for (size_t i = 0; i < palette.size(); ++i) {
    // Blue, green, red and a reserved 0, which the mask reader requires.
    const int at = FileHeaderSize + InfoHeaderSize + 4 * int(i);
    b[at] = char(qBlue(palette[i]));
    b[at + 1] = char(qGreen(palette[i]));
    b[at + 2] = char(qRed(palette[i]));
  }
  return b + pixels;
}

QByteArray EncodePicture(const QImage& image, PictureUse use, PictureForm form) {
  if (form == PictureForm::Plain24) return EncodeBmp24(image);
  const std::vector<QRgb> pixels = Pixels(image);
  const auto colours = Histogram(pixels, MostColoursReduced);
  // Counting gave up, so there is no complete colour list to build a palette from.
  if (!colours) return EncodeBmp24(image);
  Indexed indexed;
  if (colours->size() <= PaletteSize) {
    indexed = Exact(pixels, *colours);
  } else if (use == PictureUse::Face && image.width() * qsizetype(image.height()) >= SmallestReducedPicture) {
    // Only large faces lose colours: 200 x 100 is 20000 pixels and is reduced, while 120 x 120 is
    // 14400 and stays at 24 bits.
    indexed = Reduce(pixels, *colours);
  } else {
    return EncodeBmp24(image);
  }
  const QByteArray plain = EncodeBmp8(image.width(), image.height(), indexed.palette, indexed.indices, false);
  if (use == PictureUse::Mask) return plain;
  const QByteArray rle = EncodeBmp8(image.width(), image.height(), indexed.palette, indexed.indices, true);
  // Run-length coding can grow a noisy picture, so both forms are built and compared; a tie goes
  // to the uncompressed one.
  return rle.size() < plain.size() ? rle : plain;
}

}  // namespace q905::skingen
