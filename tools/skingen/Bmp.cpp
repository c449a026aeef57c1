/*
 * Turns Qt images into the bytes of Windows bitmap and icon files, and writes byte arrays to disk.
 * Both encoders convert to a fixed pixel format, allocate a zeroed buffer of the final size and
 * then fill header fields and pixels by offset, so row padding and unset fields stay zero. The
 * number helpers and the info header writer serve both encoders. Nothing is kept between calls.
 */
#include "Bmp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>

namespace q905::skingen {

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
static_assert(FileHeaderSize + InfoHeaderSize == 54, "bitmap pixel data starts at offset 54");

// Low byte first, as both file formats store their numbers: 0x1234 becomes 34 12. Callers size the
// buffer beforehand.
void Put16(QByteArray& b, int at, uint16_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}

void Put32(QByteArray& b, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// BITMAPINFOHEADER at `at`: width, height (as stored), bit count, image size.
void PutInfoHeader(QByteArray& b, int at, int width, int storedHeight, int bits, uint32_t imageSize) {
  Put32(b, at + 0, InfoHeaderSize);
  Put32(b, at + 4, uint32_t(width));
  Put32(b, at + 8, uint32_t(storedHeight));
  Put16(b, at + 12, 1);
  Put16(b, at + 14, uint16_t(bits));
  Put32(b, at + 16, 0);  // BI_RGB
  Put32(b, at + 20, imageSize);
  Put32(b, at + 24, 2835);  // 72 dpi
  Put32(b, at + 28, 2835);
  Put32(b, at + 32, 0);
  Put32(b, at + 36, 0);
}

}  // namespace

QByteArray EncodeBmp24(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  const int w = image.width();
  const int h = image.height();
  // Each row is rounded up to a multiple of four bytes: 5 pixels need 15 bytes, and (15 + 3) & ~3
  // gives 16.
  const int stride = (w * 3 + 3) & ~3;
  const uint32_t imageSize = uint32_t(stride) * uint32_t(h);
  QByteArray b(FileHeaderSize + InfoHeaderSize + int(imageSize), '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 10, FileHeaderSize + InfoHeaderSize);
  PutInfoHeader(b, FileHeaderSize, w, h, 24, imageSize);
  char* pixels = b.data() + FileHeaderSize + InfoHeaderSize;
  for (int y = 0; y < h; ++y) {
    const uchar* src = image.constScanLine(h - 1 - y);
    char* dst = pixels + y * stride;
    for (int x = 0; x < w; ++x) {
      // RGB888 keeps red first while the file wants blue first, so the outer two channels swap
      // places.
      dst[x * 3 + 0] = char(src[x * 3 + 2]);
      dst[x * 3 + 1] = char(src[x * 3 + 1]);
      dst[x * 3 + 2] = char(src[x * 3 + 0]);
    }
  }
  return b;
}

// The bodies are built before the directory, because each directory entry needs the size of its
// body and the offset that follows from the sizes before it.
QByteArray EncodeIco(const std::vector<QImage>& sizes) {
  constexpr int DirSize = 6;
  constexpr int EntrySize = 16;
  std::vector<QByteArray> bodies;
  for (const QImage& source : sizes) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // The mask has one bit per pixel, in rows of whole 32-bit words: 48 pixels give (48 + 31) / 32
    // = 2 words, so 8 bytes.
    const int maskStride = ((w + 31) / 32) * 4;
    const uint32_t xorSize = uint32_t(w) * uint32_t(h) * 4;
    const uint32_t andSize = uint32_t(maskStride) * uint32_t(h);
    QByteArray body(InfoHeaderSize + int(xorSize + andSize), '\0');
    // Icon bitmaps store the XOR and AND planes together, hence twice the height.
    PutInfoHeader(body, 0, w, h * 2, 32, xorSize + andSize);
    char* xorPlane = body.data() + InfoHeaderSize;
    char* andPlane = xorPlane + xorSize;
    for (int y = 0; y < h; ++y) {
      const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
      for (int x = 0; x < w; ++x) {
        const QRgb p = src[x];
        char* d = xorPlane + (y * w + x) * 4;
        d[0] = char(qBlue(p));
        d[1] = char(qGreen(p));
        d[2] = char(qRed(p));
        d[3] = char(qAlpha(p));
        // A set bit marks a pixel as see-through for readers that ignore alpha, with the leftmost
        // pixel in the highest bit: x = 10 sets 0x20 in byte 1.
        if (qAlpha(p) < 128) andPlane[y * maskStride + x / 8] |= char(0x80 >> (x % 8));
      }
    }
    bodies.push_back(body);
  }
  QByteArray out(DirSize + EntrySize * int(sizes.size()), '\0');
  Put16(out, 2, 1);  // icon type
  Put16(out, 4, uint16_t(sizes.size()));
  // The first body follows the directory directly; with three sizes that is 6 + 3 * 16 = 54.
  uint32_t offset = uint32_t(out.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int e = DirSize + EntrySize * int(i);
    // The field is a single byte, and the format reads 0 as 256.
    out[e + 0] = char(sizes[i].width() >= 256 ? 0 : sizes[i].width());
    out[e + 1] = char(sizes[i].height() >= 256 ? 0 : sizes[i].height());
    Put16(out, e + 4, 1);
    Put16(out, e + 6, 32);
    Put32(out, e + 8, uint32_t(bodies[i].size()));
    Put32(out, e + 12, offset);
    offset += uint32_t(bodies[i].size());
  }
  for (const QByteArray& body : bodies) out += body;
  return out;
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // A short write counts as a failure, just like a file that cannot be opened.
  return file.write(bytes) == bytes.size();
}

}  // namespace q905::skingen
