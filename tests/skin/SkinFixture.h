#pragma once
// Small skins built by the tests: pictures of a few dozen pixels with known
// colours, written as 24-bit bitmap files into a temporary skins folder.

#include "skin/Bitmap.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <utility>

namespace q905::test {

inline QByteArray EncodeBmp24(const RgbBitmap& bmp) {
  const int stride = (bmp.Width() * 3 + 3) & ~3;
  const int size = 54 + stride * bmp.Height();
  QByteArray out(size, '\0');
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](int at, uint16_t v) {
    out[at] = char(v & 0xFF);
    out[at + 1] = char(v >> 8);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, bmp.Width());
  put32(22, bmp.Height());
  put16(26, 1);
  put16(28, 24);
  for (int y = 0; y < bmp.Height(); ++y) {
    const int row = 54 + (bmp.Height() - 1 - y) * stride;
    for (int x = 0; x < bmp.Width(); ++x) {
      const uint32_t c = bmp.Pixel(x, y);
      out[row + 3 * x] = char((c >> 16) & 0xFF);
      out[row + 3 * x + 1] = char((c >> 8) & 0xFF);
      out[row + 3 * x + 2] = char(c & 0xFF);
    }
  }
  return out;
}

inline RgbBitmap Solid(int w, int h, uint32_t colour) {
  RgbBitmap b(w, h);
  b.Fill({0, 0, w, h}, colour);
  return b;
}

// A temporary skins folder.
class SkinFolder {
 public:
  SkinFolder() { dir_.setAutoRemove(true); }
  QString Path() const { return dir_.path() + '/'; }
  void Write(const QString& name, const QByteArray& bytes) const {
    const QString full = Path() + name;
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  void WriteBmp(const QString& name, const RgbBitmap& bmp) const { Write(name, EncodeBmp24(bmp)); }
  // The eight arrow pictures: w x h, key colour magenta around a white body.
  void WriteArrows(int w = 10, int h = 10) const {
    for (const char* n : {"scroll_arrow_up.bmp", "scroll_arrow_up_dis.bmp", "scroll_arrow_down.bmp",
                          "scroll_arrow_down_dis.bmp", "scroll_arrow_left.bmp", "scroll_arrow_left_dis.bmp",
                          "scroll_arrow_right.bmp", "scroll_arrow_right_dis.bmp"}) {
      RgbBitmap b = Solid(w, h, 0xFF00FF);
      b.Fill({1, 1, w - 1, h - 1}, 0xFFFFFF);
      WriteBmp(n, b);
    }
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace q905::test
