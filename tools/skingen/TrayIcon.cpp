#include "TrayIcon.h"

#include "Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace q905::skingen {

namespace {

// A keyboard outline holding three rows of keys: a full row, a staggered row
// one key shorter, and a space bar between two keys, all on whole pixels.
struct Grid {
  int line;    // outline width
  int key;     // key side
  int gap;     // between keys
  int margin;  // between the outline and the keys
};

Grid GridFor(int size) {
  switch (size) {
    case 16: return {1, 1, 1, 1};
    case 22: return {1, 2, 1, 1};
    case 24: return {1, 2, 1, 2};
    case 32: return {2, 2, 2, 2};
    default: {
      const int unit = std::max(1, size / 16);
      return {unit, std::max(2, size * 5 / 64), std::max(1, size * 3 / 64), unit};
    }
  }
}

constexpr int KeysPerRow = 6;

void DrawKeyboard(QPainter& p, int size, const QColor& colour, const QColor& body = Qt::transparent) {
  const Grid g = GridFor(size);
  const int pitch = g.key + g.gap;
  const int inner = KeysPerRow * g.key + (KeysPerRow - 1) * g.gap;
  const int width = 2 * (g.line + g.margin) + inner;
  const int height = 2 * (g.line + g.margin) + 3 * g.key + 2 * g.gap;
  const int left = (size - width) / 2;
  const int top = (size - height + 1) / 2;

  // The outline as a ring; its straight edges stay on whole pixels, only
  // the corners of the larger sizes are smoothed.
  // Small sizes cut their corners by one pixel instead of smoothing them.
  const bool pixelCorners = size <= 24;
  const qreal radius = pixelCorners ? 0 : g.line * 1.5 + size / 32.0;
  QPainterPath ring;
  ring.setFillRule(Qt::WindingFill);
  if (pixelCorners) {
    ring.addRect(left + 1, top, width - 2, height);
    ring.addRect(left, top + 1, width, height - 2);
    ring = ring.simplified();
    QPainterPath hole;
    hole.addRect(left + 1, top + 1, width - 2, height - 2);
    ring = ring.subtracted(hole);
  } else {
    ring.addRoundedRect(QRectF(left, top, width, height), radius, radius);
    QPainterPath hole;
    hole.addRoundedRect(QRectF(left + g.line, top + g.line, width - 2 * g.line, height - 2 * g.line),
                        std::max<qreal>(0, radius - g.line), std::max<qreal>(0, radius - g.line));
    ring = ring.subtracted(hole);
  }
  p.setRenderHint(QPainter::Antialiasing, !pixelCorners);
  if (body.alpha() > 0) {
    QPainterPath inside;
    inside.addRoundedRect(QRectF(left + 0.5, top + 0.5, width - 1, height - 1), radius, radius);
    p.fillPath(inside, body);
  }
  p.fillPath(ring, colour);

  const int x0 = left + g.line + g.margin;
  const int y0 = top + g.line + g.margin;
  const qreal keyRadius = size >= 48 ? g.key / 5.0 : 0;
  auto key = [&](int x, int y, int w) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, g.key), keyRadius, keyRadius);
    p.fillPath(path, colour);
  };
  for (int i = 0; i < KeysPerRow; ++i) key(x0 + i * pitch, y0, g.key);
  const int stagger = pitch / 2;
  for (int i = 0; i < KeysPerRow - 1; ++i) key(x0 + stagger + i * pitch, y0 + pitch, g.key);
  const int y3 = y0 + 2 * pitch;
  key(x0, y3, g.key);
  key(x0 + pitch, y3, 4 * pitch - g.gap);
  key(x0 + (KeysPerRow - 1) * pitch, y3, g.key);
}

// A slash across the glyph with a clear gap on either side, so it reads on
// any panel.
void DrawSlash(QPainter& p, int size) {
  const qreal w = std::max(1.5, size / 10.0);
  const QPointF a(size * 0.12, size * 0.88), b(size * 0.88, size * 0.12);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  QPen gap(Qt::transparent, w + 2 * std::max(1.0, size / 24.0));
  gap.setCapStyle(Qt::FlatCap);
  p.setPen(gap);
  p.drawLine(a, b);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  QPen slash(theme::Warning, w);
  slash.setCapStyle(Qt::RoundCap);
  p.setPen(slash);
  p.drawLine(a, b);
}

}  // namespace

QColor TrayGlyphColour(bool unplugged) { return unplugged ? QColor(0x80, 0x84, 0x88) : QColor(0x00, 0x9a, 0x00); }

QImage TrayIconImage(int size, bool unplugged) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  DrawKeyboard(p, size, TrayGlyphColour(unplugged));
  if (unplugged) DrawSlash(p, size);
  return image;
}

std::vector<QImage> TrayIconImages(bool unplugged) {
  std::vector<QImage> images;
  for (int size : TrayIconSizes) images.push_back(TrayIconImage(size, unplugged));
  return images;
}

// The keyboard's body filled dark carries its own contrast on any desktop,
// so the glyph can take the full accent.
QImage DesktopIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  DrawKeyboard(p, size, theme::Accent, QColor(0x1b, 0x1d, 0x21));
  return image;
}

}  // namespace q905::skingen
