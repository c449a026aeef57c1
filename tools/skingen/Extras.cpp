/*
 * Draws the loose pictures, each into a new image of the size given by the source rectangle.
 * RenderExtra chooses the painter by the look name and hands the image back to GenerateExtra,
 * which encodes and writes it. The thumb is drawn with transparency first and then laid on the key
 * colour, while the other pictures start from an opaque fill. The edit and tool button pictures
 * reuse DrawItem, so they match the same looks inside windows.
 */
#include "Extras.h"

#include "Looks.h"
#include "Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace q905::skingen {

namespace {

// Text that QColor cannot read as a colour gives the default instead of an error.
QColor ParseColour(const std::string& text, const QColor& def) {
  const QColor c(QString::fromStdString(text));
  return c.isValid() ? c : def;
}

// Slider thumb: an antialiased knob laid on the key colour. Pixels the knob
// only partly covers are blended with a dark page colour instead of the key
// colour, so no pink fringe shows around the drawn thumb.
QImage Thumb(const SourceItem& e) {
  const int w = e.rect.width();
  const int h = e.rect.height();
  // A thumb lies across its track, so one wider than tall belongs to a vertical slider: 30 x 14 is
  // vertical, while a square one counts as horizontal.
  const bool vertical = w > h;
  const bool disabled = e.Has("disabled");
  // The transparent image records how far the knob covers each pixel, which the loop below needs
  // to tell key pixels from edge pixels.
  QImage knob(w, h, QImage::Format_ARGB32_Premultiplied);
  knob.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the pixels are read.
    QPainter p(&knob);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(1.5, 1.5, w - 3, h - 3);
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, disabled ? QColor(0x5a, 0x5d, 0x62) : QColor(0xe6, 0xe9, 0xec));
    g.setColorAt(1, disabled ? QColor(0x40, 0x43, 0x47) : QColor(0x9c, 0xa1, 0xa8));
    p.setPen(QPen(disabled ? QColor(0x2a, 0x2c, 0x30) : QColor(0x20, 0x22, 0x25), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
    // A grip line in the accent marks the exact position.
    const QColor grip = disabled ? QColor(0x33, 0x35, 0x39) : theme::AccentDeep;
    p.setPen(QPen(grip, 2));
    if (vertical)
      p.drawLine(QPointF(r.left() + 4, r.center().y()), QPointF(r.right() - 4, r.center().y()));
    else
      p.drawLine(QPointF(r.center().x(), r.top() + 4), QPointF(r.center().x(), r.bottom() - 4));
  }
  QImage out(w, h, QImage::Format_RGB32);
  const QColor backdrop = theme::Panel;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QColor k = QColor::fromRgba(knob.pixel(x, y));
      // pixel() already returns colours that are not premultiplied, so the blend below multiplies
      // by alpha exactly once.
      const int a = qAlpha(knob.pixel(x, y));
      if (a == 0) {
        // Just the pixels the knob does not touch at all take the key colour. Even an alpha of 1
        // goes to the blend.
        out.setPixelColor(x, y, theme::ThumbKey);
        continue;
      }
      // Un-premultiply and blend over the backdrop.
      const QColor c = k.toRgb();
      // Integer blend per channel: a knob value of 200 at alpha 128 over a backdrop value of 24
      // gives (25600 + 3048) / 255 = 112. At alpha 255 the knob colour comes through unchanged.
      out.setPixelColor(
          x, y,
          QColor((c.red() * a + backdrop.red() * (255 - a)) / 255, (c.green() * a + backdrop.green() * (255 - a)) / 255,
                 (c.blue() * a + backdrop.blue() * (255 - a)) / 255));
    }
  return out;
}

// Columns 0 to 3 are the vertical bar and 4 to 7 the horizontal one, so column 6 is the horizontal
// thumb. The row selects the state colours and must be 0 to 2, because it indexes the colour
// arrays.
void ScrollCell(QPainter& p, const QRectF& cell, int column, int row) {
  const QColor track(0x14, 0x15, 0x18);
  p.fillRect(cell, track);
  const bool vertical = column < 4;
  const int part = column % 4;  // 0 first arrow, 1 second arrow, 2 thumb, 3 track
  const QColor fills[] = {QColor(0x2c, 0x2f, 0x34), QColor(0x3c, 0x40, 0x46), QColor(0x1c, 0x2c, 0x1c)};
  const QColor borders[] = {QColor(0x3e, 0x42, 0x48), QColor(0x8a, 0x90, 0x98), theme::AccentDeep};
  if (part == 3) {
    p.setPen(QPen(QColor(0x26, 0x28, 0x2d), 1));
    if (vertical) {
      p.drawLine(QPointF(cell.left() + 0.5, cell.top()), QPointF(cell.left() + 0.5, cell.bottom()));
    } else {
      p.drawLine(QPointF(cell.left(), cell.top() + 0.5), QPointF(cell.right(), cell.top() + 0.5));
    }
    // Later rows lighten the track a little, with white at alpha 6 and then 12. The resting row
    // stays as it is.
    if (row > 0) p.fillRect(cell, QColor(255, 255, 255, row * 6));
    return;
  }
  if (part == 2) {
    // The numbers fit an 18-pixel cell: 4.5 + 9 + 4.5 across the bar and 1 + 16 + 1 along it.
    const QRectF bar =
        vertical ? QRectF(cell.left() + 4.5, cell.top() + 1, 9, 16) : QRectF(cell.left() + 1, cell.top() + 4.5, 16, 9);
    QLinearGradient g(bar.topLeft(), vertical ? bar.topRight() : bar.bottomLeft());
    const QColor base = row == 2 ? theme::AccentDeep : (row == 1 ? QColor(0x8a, 0x90, 0x98) : QColor(0x5a, 0x5e, 0x65));
    g.setColorAt(0, base.lighter(120));
    g.setColorAt(1, base.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(bar, 3.5, 3.5);
    return;
  }
  const QRectF box = cell.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(QPen(borders[row], 1));
  p.setBrush(fills[row]);
  p.drawRoundedRect(box, 3, 3);
  const QColor arrow = row == 2 ? theme::Accent : (row == 1 ? theme::GlyphOver : theme::GlyphNormal);
  QPainterPath tri;
  const QPointF c = cell.center();
  // Column 1 gives a vertical second arrow, so direction 1 (down). Column 4 gives a horizontal
  // first arrow, so direction 2 (left).
  const int dir = vertical ? (part == 0 ? 0 : 1) : (part == 0 ? 2 : 3);  // up, down, left, right
  switch (dir) {
    case 0:
      tri.moveTo(c.x(), c.y() - 3);
      tri.lineTo(c.x() + 4, c.y() + 2.5);
      tri.lineTo(c.x() - 4, c.y() + 2.5);
      break;
    case 1:
      tri.moveTo(c.x(), c.y() + 3);
      tri.lineTo(c.x() + 4, c.y() - 2.5);
      tri.lineTo(c.x() - 4, c.y() - 2.5);
      break;
    case 2:
      tri.moveTo(c.x() - 3, c.y());
      tri.lineTo(c.x() + 2.5, c.y() - 4);
      tri.lineTo(c.x() + 2.5, c.y() + 4);
      break;
    default:
      tri.moveTo(c.x() + 3, c.y());
      tri.lineTo(c.x() - 2.5, c.y() - 4);
      tri.lineTo(c.x() - 2.5, c.y() + 4);
      break;
  }
  tri.closeSubpath();
  p.fillPath(tri, arrow);
}

QImage ScrollBarGrid(const SourceItem& e) {
  // The grid fills 144 x 54 pixels. A smaller rectangle cuts cells off, and a larger one leaves
  // the track colour around them.
  QImage image(e.rect.width(), e.rect.height(), QImage::Format_RGB32);
  image.fill(QColor(0x14, 0x15, 0x18));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 8; ++column) {
      const QRectF cell(column * 18, row * 18, 18, 18);
      p.save();
      // The clip stops a cell's drawing from spilling into its neighbours, and the restore lifts
      // it before the next cell.
      p.setClipRect(cell);
      ScrollCell(p, cell, column, row);
      p.restore();
    }
  return image;
}

// An item look drawn alone on its backdrop, for pictures that windows lay
// over one item (the edit faces and the update tool button).
QImage ItemPicture(const SourceItem& e, const std::string& look, Look state) {
  QImage image(e.rect.width(), e.rect.height(), QImage::Format_RGB32);
  image.fill(ParseColour(e.Get("bg"), theme::Panel));
  // The copy is moved to the origin because the image holds just this one item, wherever its
  // source rectangle lies.
  SourceItem item = e;
  item.look = look;
  item.rect = QRect(0, 0, e.rect.width(), e.rect.height());
  SourceWindow none;
  QPainter p(&image);
  DrawItem(p, item, state, none);
  return image;
}

// A state name other than these three, a misspelt one included, falls back to Normal.
Look StateOf(const SourceItem& e) {
  const std::string s = e.Get("state", "normal");
  if (s == "over") return Look::Over;
  if (s == "down") return Look::Down;
  if (s == "disable") return Look::Disable;
  return Look::Normal;
}

// A small three-quarter view of the keyboard for the main window's device picture.
QImage DevicePicture(const SourceItem& e) {
  const int w = e.rect.width();
  const int h = e.rect.height();
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(ParseColour(e.Get("bg"), theme::WindowBottom));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The body scales with the picture: at a height of 100 it runs from 22 to 84, leaving room for
  // the glow below it.
  const QRectF body(3, h * 0.22, w - 6, h * 0.62);
  QPainterPath chassis;
  chassis.moveTo(body.left() + 8, body.top());
  chassis.lineTo(body.right() - 8, body.top());
  chassis.lineTo(body.right(), body.bottom());
  chassis.lineTo(body.left(), body.bottom());
  chassis.closeSubpath();
  QLinearGradient g(body.topLeft(), body.bottomLeft());
  g.setColorAt(0, QColor(0x34, 0x37, 0x3d));
  g.setColorAt(1, QColor(0x16, 0x17, 0x1a));
  p.setPen(QPen(QColor(0x50, 0x54, 0x5b), 1));
  p.setBrush(g);
  p.drawPath(chassis);
  const int rows = 5;
  for (int r = 0; r < rows; ++r) {
    // t grows from 0.11 in the back row to 0.85 in the front one, so the inset shrinks from about
    // 11 to 5 pixels and the rows follow the slanted sides.
    const qreal t = (r + 0.6) / (rows + 0.4);
    const qreal y = body.top() + 3 + t * (body.height() - 8);
    const qreal inset = 8 * (1 - t) + 4;
    const int keys = 16;
    const qreal kw = (body.width() - 2 * inset) / keys;
    for (int k = 0; k < keys; ++k) {
      // The hue shifts by 12 degrees per row. The remainder keeps it within the 0 to 359 that
      // fromHsv accepts: key 15 of row 2 gives 337 + 24 = 361, hence 1.
      const QColor hue = QColor::fromHsv((k * 360 / keys + r * 12) % 360, 200, 255);
      // Dividing by 3 and adding 20 keeps each channel between 20 and 105, so the keys look dimly
      // lit.
      p.fillRect(QRectF(body.left() + inset + k * kw + 0.6, y, kw - 1.2, (body.height() - 10) / rows - 1.2),
                 QColor(hue.red() / 3 + 20, hue.green() / 3 + 20, hue.blue() / 3 + 20));
    }
  }
  QLinearGradient glow(body.left(), 0, body.right(), 0);
  glow.setColorAt(0, QColor(0, 255, 0, 0));
  glow.setColorAt(0.5, QColor(0, 255, 0, 200));
  glow.setColorAt(1, QColor(0, 255, 0, 0));
  p.fillRect(QRectF(body.left() + 6, body.bottom() + 1, body.width() - 12, 1.5), glow);
  return image;
}

}  // namespace

// An empty result means an unknown look, which GenerateExtra turns into an error message. The two
// icon looks never get here, as GenerateExtra handles them first.
std::optional<QImage> RenderExtra(const SourceItem& e) {
  if (e.look == "thumb") return Thumb(e);
  if (e.look == "scrollbar") return ScrollBarGrid(e);
  if (e.look == "edit") return ItemPicture(e, "edit", Look::Normal);
  if (e.look == "toolbtn") return ItemPicture(e, "toolbtn", StateOf(e));
  if (e.look == "device") return DevicePicture(e);
  return std::nullopt;
}

}  // namespace q905::skingen
