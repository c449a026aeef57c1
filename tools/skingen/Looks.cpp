/*
 * Paints the items of a skin window in each of the four looks Normal, Over, Down and Disable, and
 * a separate black mask for the items that have one. DrawItem picks a painter by the item's look
 * string; the painters take their places from shared helpers such as BoxRect, LedDot, KeyPath and
 * CaptionRectOf. DrawItemColorMask uses the same helpers again, so picture and mask stay aligned
 * as long as geometry is changed in the helper and not in one painter. CaptionRectOf and SlantOf
 * also feed ExtraFields, which turns the geometry into text. The painters change the pen, brush
 * and font freely, because DrawItem saves and restores the painter around them.
 */
#include "Looks.h"

#include "Glyphs.h"
#include "Paint.h"
#include "Theme.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRegularExpression>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace q905::skingen {

namespace {

using namespace paint;

// The button body shared by buttons, combo boxes and boxed icons.
void ButtonBody(QPainter& p, const SourceItem& item, Look look, qreal radius = 6) {
  const int m = Margin(item.rect);
  const std::string round = item.Get("round", "all");
  // A part that is rounded on one side gives up its margin on the other, so its straight edge runs
  // up to the item's edge and two parts placed side by side meet. With "right" the left inset is
  // just 0.5, with "left" the right one.
  const qreal ml = round == "right" ? 0.5 : m + 0.5;
  const qreal mr = round == "left" ? 0.5 : m + 0.5;
  // The extra half pixel puts a one-pixel outline on pixel centres; on whole coordinates
  // antialiasing would smear it over two pixels.
  const QRectF r = F(item.rect).adjusted(ml, m + 0.5, -mr, -m - 0.5);
  const QPainterPath path = RoundedPath(r, radius, round != "right", round != "left");
  // These two flags act in one look each: primary changes Normal, danger changes Over. In the
  // other looks such a button is like the rest.
  const bool primary = item.Has("primary");
  const bool danger = item.Has("danger");
  switch (look) {
    case Look::Normal:
      // The window's primary action carries the accent: a green rim on a
      // face tinted towards it, no lighter than the others.
      if (primary)
        FillPath(p, path, QColor(0x12, 0x18, 0x13), QColor(0x0d, 0x11, 0x0e), theme::AccentDeep, 1.5);
      else
        FillPath(p, path, theme::ButtonTop, theme::ButtonBottom, theme::ButtonBorder);
      TopHighlight(p, r, radius, 22);
      break;
    case Look::Over:
      // The glow goes down before the body, which then covers its inner part; the highlight comes
      // last, or the body would hide it.
      Glow(p, r, radius, danger ? Alpha(theme::Warning, 150) : QColor(255, 255, 255, 70), m);
      if (danger)
        FillPath(p, path, QColor(0x5a, 0x20, 0x20), QColor(0x42, 0x16, 0x16), theme::Warning);
      else
        FillPath(p, path, theme::OverTop, theme::OverBottom, theme::OverBorder);
      TopHighlight(p, r, radius, 40);
      break;
    case Look::Down:
      Glow(p, r, radius, Alpha(theme::Accent, 140), m);
      FillPath(p, path, theme::DownTop, theme::DownBottom, theme::Accent);
      p.setPen(QPen(Alpha(theme::Accent, 60), 2));
      p.setBrush(Qt::NoBrush);
      // A second, fainter accent line two pixels inside the rim. Its radius shrinks with it, 6 to
      // 4, to stay parallel at the corners, and is held at 1 or more for small radii.
      p.drawPath(
          RoundedPath(r.adjusted(2, 2, -2, -2), std::max<qreal>(radius - 2, 1), round != "right", round != "left"));
      break;
    case Look::Disable: FillPath(p, path, theme::DisableFill, theme::DisableFill, theme::DisableBorder); break;
  }
}

void DrawButton(QPainter& p, const SourceItem& item, Look look) {
  ButtonBody(p, item, look);
  if (item.Has("glyph")) {
    const QRectF r = F(item.rect);
    // At most 18 pixels, less on low buttons: a height of 24 gives 12. CaptionRectOf repeats this
    // formula to place the caption after the glyph, so change both together.
    const qreal g = std::min<qreal>(18, r.height() - 12);
    QColor colour = GlyphColour(look);
    if (item.Get("glyph") == "record" && look != Look::Disable) colour = theme::Warning;
    DrawGlyph(p, item.Get("glyph"), QRectF(r.left() + 10, r.center().y() - g / 2, g, g), colour);
  }
}

void DrawCombo(QPainter& p, const SourceItem& item, Look look) {
  ButtonBody(p, item, look);
  const QRectF r = F(item.rect);
  const int m = Margin(item.rect);
  p.setPen(QPen(look == Look::Disable ? theme::DisableBorder : QColor(0x4a, 0x4e, 0x55), 1));
  // The divider before the arrow. The caption rectangle of a combo ends 32 pixels from the right
  // edge, which keeps the text left of this line while the margin is below 6.
  p.drawLine(QPointF(r.right() - 26 - m, r.top() + m + 6), QPointF(r.right() - 26 - m, r.bottom() - m - 6));
  DrawGlyph(p, "chevron", QRectF(r.right() - 22 - m, r.center().y() - 8, 16, 16), GlyphColour(look));
}

void DrawIcon(QPainter& p, const SourceItem& item, Look look) {
  // An unboxed icon has no body at rest or when disabled; it gains one under the mouse or when
  // pressed. A boxed icon has it in all four looks.
  if (item.Has("boxed") || look == Look::Over || look == Look::Down) ButtonBody(p, item, look, 5);
  const QRectF r = F(item.rect);
  const qreal g = std::min(r.width(), r.height()) * 0.55;
  QColor colour = item.Has("danger") && look == Look::Over ? QColor(0xf4, 0xf4, 0xf4) : GlyphColour(look);
  // Icons have only their glyph to be seen by, so it is brighter than a
  // button's and far from the disabled grey.
  if (look == Look::Normal) colour = theme::GlyphBare;
  // This test comes last on purpose: the record glyph keeps its red over the colours chosen above,
  // and gives it up only when disabled.
  if (item.Get("glyph") == "record" && look != Look::Disable)
    colour = look == Look::Down ? QColor(0xff, 0x60, 0x60) : theme::Warning;
  DrawGlyph(p, item.Get("glyph", "plus"), QRectF(r.center().x() - g / 2, r.center().y() - g / 2, g, g), colour);
}

void DrawTab(QPainter& p, const SourceItem& item, Look look) {
  const QRectF r = F(item.rect);
  // The top edge is shifted right by the slant while the bottom stays in place. With a slant of 12
  // the top runs from 13.5 pixels after the left edge to 10.5 pixels beyond the right edge, so a
  // tab reaches over its own rectangle.
  const qreal s = SlantOf(item);
  // The outline and its antialiased fringe stay inside the slanted area
  // the engine copies for the item (row by row, the slant rounded), so a
  // hidden tab leaves no trace of its edge behind.
  QPainterPath path;
  path.moveTo(r.left() + 1.5, r.bottom() - 0.5);
  path.lineTo(r.right() - 1.5, r.bottom() - 0.5);
  path.lineTo(r.right() + s - 1.5, r.top() + 0.5);
  path.lineTo(r.left() + s + 1.5, r.top() + 0.5);
  path.closeSubpath();
  switch (look) {
    case Look::Normal: FillPath(p, path, theme::ButtonTop, theme::ButtonBottom, QColor(0x4e, 0x53, 0x5a)); break;
    case Look::Over: FillPath(p, path, QColor(0x36, 0x3a, 0x40), QColor(0x28, 0x2b, 0x30), theme::OverBorder); break;
    case Look::Down: {
      FillPath(p, path, QColor(0x2c, 0x31, 0x2c), QColor(0x18, 0x1c, 0x18), QColor(0x3e, 0x9e, 0x3e));
      // A gradient keeps its end colours beyond its two stops, so filling the whole path tints
      // just the last 12 pixels and leaves the rest as it was, with the slanted sides still
      // respected.
      QLinearGradient g(0, r.bottom() - 12, 0, r.bottom());
      g.setColorAt(0, Alpha(theme::Accent, 0));
      g.setColorAt(1, Alpha(theme::Accent, 90));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawPath(path);
      p.setPen(QPen(theme::Accent, 3));
      // A pen 3 wide centred 1.5 above the bottom covers the last three pixel rows and does not
      // spill below the item.
      p.drawLine(QPointF(r.left() + 3, r.bottom() - 1.5), QPointF(r.right() - 3, r.bottom() - 1.5));
      break;
    }
    case Look::Disable: FillPath(p, path, theme::DisableFill, theme::DisableFill, theme::DisableBorder); break;
  }
}

// The side of the check or radio box: 16 pixels, or less to leave 2 above and below in a low item,
// so a height of 18 gives 14. The painter and the caption rectangle both build on it.
int BoxSize(const SourceItem& item) { return std::min(16, item.rect.height() - 4); }

// An item too narrow for a caption counts as a bare box even without the flag. With a 16-pixel box
// the limit is a width of 40. Such an item has its box centred, gets no hover band and no caption
// rectangle of its own.
bool BoxOnly(const SourceItem& item) { return item.Has("boxonly") || item.rect.width() < BoxSize(item) + 24; }

// The box stands 5 pixels from the left when a caption follows, else in the middle. CaptionRectOf
// starts the caption at box size plus 10, which leaves 5 pixels between the two.
QRectF BoxRect(const SourceItem& item) {
  const int bs = BoxSize(item);
  const QRect& r = item.rect;
  const qreal x = BoxOnly(item) ? r.x() + (r.width() - bs) / 2.0 : r.x() + 5;
  return QRectF(x, r.y() + (r.height() - bs) / 2.0, bs, bs);
}

void DrawCheck(QPainter& p, const SourceItem& item, Look look, bool radio) {
  const QRectF box = BoxRect(item);
  // With a caption the whole item gets a faint band on hover, to show that the text belongs to the
  // box.
  if (look == Look::Over && !BoxOnly(item)) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 14));
    p.drawRoundedRect(F(item.rect).adjusted(1, 1, -1, -1), 5, 5);
  }
  // Half the width as corner radius turns the same rounded rectangle into a circle, so both kinds
  // share the drawing below.
  const qreal rad = radio ? box.width() / 2 : 3;
  QPainterPath shape;
  shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), rad, rad);
  switch (look) {
    case Look::Normal: FillPath(p, shape, theme::Inset, QColor(0x16, 0x17, 0x1a), QColor(0x55, 0x5a, 0x61)); break;
    case Look::Over:
      Glow(p, box, rad, QColor(255, 255, 255, 60), 2);
      FillPath(p, shape, QColor(0x1c, 0x1e, 0x21), QColor(0x24, 0x26, 0x2a), theme::GlyphOver);
      break;
    // Down is the checked state here: the dot or tick is drawn in this look and in no other.
    case Look::Down:
      Glow(p, box, rad, Alpha(theme::Accent, 120), 2);
      if (radio) {
        FillPath(p, shape, theme::Inset, theme::Inset, theme::Accent, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::Accent);
        p.drawEllipse(box.center(), box.width() * 0.24, box.width() * 0.24);
      } else {
        FillPath(p, shape, QColor(0x20, 0xf0, 0x20), theme::AccentDeep, theme::Accent);
        QPen tick(QColor(0x08, 0x10, 0x08), 2.0);
        tick.setCapStyle(Qt::RoundCap);
        p.setPen(tick);
        // The tick is laid out on a 16 by 16 grid and scaled to the box. In a 12-pixel box u is
        // 0.75, so the first point (4, 8.5) lands at (3, 6.375).
        const qreal u = box.width() / 16.0;
        p.drawPolyline(QPolygonF({box.topLeft() + QPointF(4 * u, 8.5 * u), box.topLeft() + QPointF(7 * u, 11.5 * u),
                                  box.topLeft() + QPointF(12 * u, 5 * u)}));
      }
      break;
    case Look::Disable:
      FillPath(p, shape, QColor(0x14, 0x15, 0x17), QColor(0x14, 0x15, 0x17), theme::DisableBorder);
      break;
  }
}

void DrawSlider(QPainter& p, const SourceItem& item, Look look, bool vertical) {
  const QRectF r = F(item.rect);
  // The groove runs 3 pixels past the thumb's centre at both ends of its travel. For a width of
  // 100 and a thumb of 14 the centre moves from 7 to 93 and the groove spans 4 to 96. If the
  // skin's thumb has another length, "thumb" must say so or the ends will not match.
  const int t = item.GetInt("thumb", 14);  // thumb length along the track
  QRectF groove = vertical ? QRectF(r.center().x() - 3, r.top() + t / 2.0 - 3, 6, r.height() - t + 6)
                           : QRectF(r.left() + t / 2.0 - 3, r.center().y() - 3, r.width() - t + 6, 6);
  // Down is the filled groove, painted over its full length. This look and Disable return early,
  // so the tick marks belong to the empty groove alone.
  if (look == Look::Down) {
    Glow(p, groove, 3, Alpha(theme::Accent, 90), 3);
    QLinearGradient g(groove.topLeft(), vertical ? groove.topLeft() : groove.topRight());
    g.setColorAt(0, theme::AccentDeep);
    g.setColorAt(1, theme::Accent);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(groove, 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    if (vertical)
      p.drawLine(QPointF(groove.left() + 1.5, groove.top() + 3), QPointF(groove.left() + 1.5, groove.bottom() - 3));
    else
      p.drawLine(QPointF(groove.left() + 3, groove.top() + 1.5), QPointF(groove.right() - 3, groove.top() + 1.5));
    return;
  }
  if (look == Look::Disable) {
    // The fill of a disabled slider: its value in grey, without the glow.
    p.setPen(QPen(QColor(0x2a, 0x2c, 0x30), 1));
    p.setBrush(QColor(0x4a, 0x4d, 0x52));
    p.drawRoundedRect(groove.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    return;
  }
  Recessed(p, groove, 3);
  const int ticks = item.GetInt("ticks", 0);
  // One tick has no spacing, and the division by ticks - 1 below would be by zero, so fewer than
  // two draw nothing.
  if (ticks >= 2) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x4e, 0x55));
    for (int i = 0; i < ticks; ++i) {
      // The marks take back the groove's 3 extra pixels at the ends, so the first and last sit
      // where the thumb's centre stops: at 7 and 93 in a slider 100 wide with a thumb of 14. A
      // vertical slider counts from the bottom up.
      const qreal f = double(i) / (ticks - 1);
      const QPointF c = vertical ? QPointF(groove.center().x(), groove.bottom() - 3 - f * (groove.height() - 6))
                                 : QPointF(groove.left() + 3 + f * (groove.width() - 6), groove.center().y());
      p.drawEllipse(c, 1.2, 1.2);
    }
  }
}

void DrawProgress(QPainter& p, const SourceItem& item, Look look) {
  const QRectF r = F(item.rect).adjusted(1, 1, -1, -1);
  // Normal and Disable both give the empty bar; Over and Down give the filled one in a lighter and
  // a darker green.
  if (look == Look::Normal || look == Look::Disable) {
    // An empty bar shows its track, a groove with quarter marks, so it does
    // not read as a text field.
    Recessed(p, r, 5);
    const qreal mid = r.center().y();
    const QRectF groove(r.left() + 8, mid - 2.5, r.width() - 16, 5);
    p.setPen(QPen(QColor(0x34, 0x37, 0x3d), 1));
    p.setBrush(QColor(0x1f, 0x21, 0x25));
    p.drawRoundedRect(groove, 2.5, 2.5);
    p.setPen(QPen(QColor(0x3c, 0x40, 0x46), 1));
    // The marks stand at one, two and three quarters; the ends need none.
    for (int q = 1; q < 4; ++q) {
      // Rounding and then adding a half puts the line in the middle of one pixel column, so it
      // stays sharp at any width. A groove that starts at 9 and is 182 wide has its first quarter
      // at 54.5, which is drawn at 55.5.
      const qreal x = std::round(groove.left() + groove.width() * q / 4) + 0.5;
      p.drawLine(QPointF(x, groove.top() - 3), QPointF(x, groove.top() - 1));
      p.drawLine(QPointF(x, groove.bottom() + 1), QPointF(x, groove.bottom() + 3));
    }
    return;
  }
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  if (look == Look::Over) {
    g.setColorAt(0, QColor(0x9a, 0xff, 0x9a));
    g.setColorAt(1, QColor(0x00, 0xd0, 0x00));
  } else {
    g.setColorAt(0, QColor(0x30, 0xe8, 0x30));
    g.setColorAt(1, QColor(0x00, 0x86, 0x00));
  }
  p.setPen(QPen(QColor(0x00, 0x60, 0x00), 1));
  p.setBrush(g);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  p.setPen(QPen(QColor(255, 255, 255, 90), 1));
  p.drawLine(QPointF(r.left() + 5, r.top() + 2.5), QPointF(r.right() - 5, r.top() + 2.5));
}

// Text that QColor cannot read as a colour gives the default, so a wrong or absent value still
// paints something and raises no error.
QColor ParseColour(const std::string& text, const QColor& def) {
  const QColor c(QString::fromStdString(text));
  return c.isValid() ? c : def;
}

void DrawSwatch(QPainter& p, const SourceItem& item, Look look, bool cell) {
  const QRectF r = F(item.rect).adjusted(1.5, 1.5, -1.5, -1.5);
  // The inner field is the caption rectangle, which DrawItemColorMask also fills for a swatch. A
  // "text" attribute on the item moves both together.
  const QRectF inner = F(CaptionRectOf(item));
  // A cell shows the fixed colour named in the source. A swatch gets a neutral dark field, since
  // its area is handed over to the colour mask.
  QColor fill = cell ? ParseColour(item.Get("color"), QColor(0x20, 0x22, 0x26)) : QColor(0x1e, 0x20, 0x24);
  switch (look) {
    case Look::Normal:
      FillPath(p, RoundedPath(r, 5), QColor(0x2c, 0x2f, 0x34), QColor(0x25, 0x28, 0x2c), QColor(0x44, 0x48, 0x4f));
      break;
    case Look::Over:
      Glow(p, r, 5, QColor(255, 255, 255, 70), 1);
      FillPath(p, RoundedPath(r, 5), QColor(0x44, 0x48, 0x4e), QColor(0x38, 0x3b, 0x41), theme::GlyphOver);
      break;
    case Look::Down:
      Glow(p, r, 5, Alpha(theme::Accent, 150), 1);
      FillPath(p, RoundedPath(r, 5), QColor(0x1e, 0x44, 0x1e), QColor(0x14, 0x30, 0x14), theme::Accent, 1.5);
      break;
    case Look::Disable:
      FillPath(p, RoundedPath(r, 5), theme::DisableFill, theme::DisableFill, theme::DisableBorder);
      // Desaturated and dimmed, so a disabled cell does not read as a colour
      // to pick.
      fill = Mix(Mix(fill, QColor::fromHsl(0, 0, fill.lightness()), 0.8), QColor(0x18, 0x19, 0x1b), cell ? 0.6 : 0.3);
      break;
  }
  // The field goes on after the switch, on top of the frame, and because Disable may have changed
  // its colour.
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(inner, 2, 2);
}

void DrawField(QPainter& p, const SourceItem& item) { Recessed(p, F(item.rect), 4); }

void DrawColumnHead(QPainter& p, const SourceItem& item) {
  const QRectF r = F(item.rect);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(0x2a, 0x2d, 0x32));
  g.setColorAt(1, QColor(0x22, 0x24, 0x28));
  p.fillRect(r, g);
  // Only the bottom and right edges are drawn, so neighbouring heads share a single divider where
  // a line on both sides would double it.
  p.setPen(QPen(QColor(0x44, 0x48, 0x4f), 1));
  p.drawLine(QPointF(r.left(), r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));
  p.setPen(QPen(QColor(0x12, 0x13, 0x15), 1));
  p.drawLine(QPointF(r.right() - 0.5, r.top() + 3), QPointF(r.right() - 0.5, r.bottom() - 3));
}

void DrawTile(QPainter& p, const SourceItem& item, Look look) {
  const QRectF r = F(item.rect).adjusted(2.5, 2.5, -2.5, -2.5);
  switch (look) {
    case Look::Normal:
      FillPath(p, RoundedPath(r, 8), theme::ButtonTop, theme::ButtonBottom, QColor(0x34, 0x38, 0x3e));
      break;
    case Look::Over:
      Glow(p, r, 8, QColor(255, 255, 255, 60), 2);
      FillPath(p, RoundedPath(r, 8), QColor(0x32, 0x35, 0x3a), QColor(0x28, 0x2b, 0x2f), theme::OverBorder);
      break;
    case Look::Down: {
      Glow(p, r, 8, Alpha(theme::Accent, 130), 2);
      FillPath(p, RoundedPath(r, 8), QColor(0x1a, 0x2c, 0x1a), QColor(0x12, 0x1c, 0x12), theme::Accent);
      // The halo fades to nothing at half the tile's height and stays transparent beyond, so a
      // wide tile is lit around its glyph and not at its ends.
      QRadialGradient halo(r.center(), r.height() / 2);
      halo.setColorAt(0, Alpha(theme::Accent, 50));
      halo.setColorAt(1, Alpha(theme::Accent, 0));
      p.setPen(Qt::NoPen);
      p.setBrush(halo);
      p.drawRoundedRect(r, 8, 8);
      break;
    }
    case Look::Disable:
      FillPath(p, RoundedPath(r, 8), QColor(0x18, 0x19, 0x1c), QColor(0x18, 0x19, 0x1c), QColor(0x26, 0x28, 0x2c));
      break;
  }
  const qreal g = std::min(r.width(), r.height()) * 0.6;
  DrawGlyph(p, item.Get("glyph", "keyboard"), QRectF(r.center().x() - g / 2, r.center().y() - g / 2, g, g),
            GlyphColour(look));
}

void DrawRow(QPainter& p, const SourceItem& item, Look look) {
  const QRectF r = F(item.rect).adjusted(0.5, 1.5, -0.5, -1.5);
  const std::string round = item.Get("round", "all");
  const QPainterPath path = RoundedPath(r, 5, round != "right", round != "left");
  switch (look) {
    case Look::Normal: FillPath(p, path, theme::ButtonTop, theme::ButtonBottom, QColor(0x31, 0x34, 0x3a)); break;
    case Look::Over:
      FillPath(p, path, QColor(0x33, 0x36, 0x3c), QColor(0x2b, 0x2e, 0x33), QColor(0x70, 0x75, 0x7d));
      break;
    case Look::Down:
      FillPath(p, path, QColor(0x20, 0x34, 0x20), QColor(0x18, 0x26, 0x18), QColor(0x2f, 0xb0, 0x2f));
      // The accent bar belongs to the left end of a row. A right-hand part leaves it out, or a row
      // split in two would show it twice.
      if (round != "right") p.fillRect(QRectF(r.left() + 1, r.top() + 4, 3, r.height() - 8), theme::Accent);
      break;
    case Look::Disable: FillPath(p, path, theme::DisableFill, theme::DisableFill, theme::DisableBorder); break;
  }
}

void DrawToolButton(QPainter& p, const SourceItem& item, Look look) {
  const QRectF r = F(item.rect);
  // The disc is set low and to the left to make room for the badge at the top right. In an item of
  // 44 by 44 it spans 4 to 38 across and 6 to 40 down, while the badge's rectangle spans 24 to 43
  // and 0 to 19.
  const QRectF disc(r.left() + 4, r.top() + 6, r.width() - 10, r.height() - 10);
  switch (look) {
    case Look::Normal:
      FillPath(
          p,
          [&] {
            QPainterPath c;
            c.addEllipse(disc);
            return c;
          }(),
          theme::ButtonTop, theme::ButtonBottom, theme::ButtonBorder);
      break;
    case Look::Over:
      Glow(p, disc, disc.width() / 2, QColor(255, 255, 255, 70), 3);
      FillPath(
          p,
          [&] {
            QPainterPath c;
            c.addEllipse(disc);
            return c;
          }(),
          theme::OverTop, theme::OverBottom, theme::OverBorder);
      break;
    case Look::Down:
      Glow(p, disc, disc.width() / 2, Alpha(theme::Accent, 140), 3);
      FillPath(
          p,
          [&] {
            QPainterPath c;
            c.addEllipse(disc);
            return c;
          }(),
          theme::DownTop, theme::DownBottom, theme::Accent);
      break;
    case Look::Disable:
      FillPath(
          p,
          [&] {
            QPainterPath c;
            c.addEllipse(disc);
            return c;
          }(),
          theme::DisableFill, theme::DisableFill, theme::DisableBorder);
      break;
  }
  const qreal g = disc.width() * 0.5;
  DrawGlyph(p, "download", QRectF(disc.center().x() - g / 2, disc.center().y() - g / 2, g, g), GlyphColour(look));
  // Drawn after the disc and glyph because it overlaps them; its dark outline separates the two.
  // The place comes from CaptionRectOf, so text set in that rectangle falls on the badge.
  if (item.Has("badge") && look != Look::Disable) {
    const QRectF badge = F(CaptionRectOf(item)).adjusted(1, 1, -1, -1);
    p.setPen(QPen(QColor(0x14, 0x15, 0x17), 1.5));
    p.setBrush(look == Look::Over ? QColor(0xff, 0x50, 0x50) : QColor(0xe0, 0x20, 0x20));
    p.drawEllipse(badge);
  }
}

// Sizes are in pixels, not points, so a legend has the same size on any paint device whatever its
// resolution. The mask relies on this when it draws the legend a second time into an image.
QFont LegendFont(int pixelSize, bool bold = false, bool condensed = false) {
  QFont f(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// Finds the other half of a two-part key by the name in "join". Null means no join or no item of
// that name, and the key is then drawn as a single cap. The pointer leads into window.items and
// holds only while that list is unchanged. An item marked "absent" is still found, so a half that
// draws nothing itself can lend its rectangle.
const SourceItem* Partner(const SourceItem& item, const SourceWindow& window) {
  if (!item.Has("join")) return nullptr;
  for (const SourceItem& other : window.items)
    if (other.name == item.Get("join")) return &other;
  return nullptr;
}

// The outline of a key cap, for one rectangle or two joined ones (the
// two-part Enter key), shrunk by `inset` (with extra room at the bottom for
// the skirt when `face` is set).
QPainterPath KeyPath(const SourceItem& item, const SourceWindow& window, qreal inset, bool face) {
  auto part = [&](const QRect& rect) {
    // The face sits higher than the skirt: an inset of 2.5 takes 2.5 from the sides, 1.5 from the
    // top and 4.5 from the bottom, where the skirt then shows.
    return F(rect).adjusted(inset, inset * (face ? 0.6 : 1), -inset, -inset * (face ? 1.8 : 1));
  };
  const qreal radius = face ? 3 : 4;
  QPainterPath path;
  const QRectF a = part(item.rect);
  path.addRoundedRect(a, radius, radius);
  if (const SourceItem* other = Partner(item, window)) {
    const QRectF b = part(other->rect);
    QPainterPath second;
    second.addRoundedRect(b, radius, radius);
    path = path.united(second);
    // Parts that share some height lie side by side; otherwise one is above the other and the code
    // after this block joins them.
    if (a.top() < b.bottom() && b.top() < a.bottom()) {
      // Side by side: one wide cap over the gap between the parts.
      const QRectF& first = a.left() < b.left() ? a : b;
      const QRectF& second = a.left() < b.left() ? b : a;
      // The bridge takes the height common to both parts, so it does not stick out where one is
      // taller. It reaches radius + 1 into each, 5 pixels for the skirt, to cover the rounded
      // corners that face the gap.
      const qreal top = std::max(first.top(), second.top());
      const qreal bottom = std::min(first.bottom(), second.bottom());
      QPainterPath bridge;
      bridge.addRect(
          QRectF(first.right() - radius - 1, top, second.left() - first.right() + 2 * radius + 2, bottom - top));
      return path.united(bridge).simplified();
    }
    // Fill the inner corners where the two parts meet.
    const QRectF& upper = a.top() < b.top() ? a : b;
    const QRectF& lower = a.top() < b.top() ? b : a;
    // The same idea for stacked parts: the bridge has the width common to both and runs past the
    // rounded corners above and below the seam.
    const qreal left = std::max(upper.left(), lower.left());
    const qreal right = std::min(upper.right(), lower.right());
    QPainterPath bridge;
    bridge.addRect(
        QRectF(left, upper.bottom() - radius - 1, right - left, lower.top() - upper.bottom() + 2 * radius + 2));
    path = path.united(bridge);
  }
  // Simplifying merges the overlapping shapes into one outline; without it the stroke would also
  // follow edges inside the cap.
  return path.simplified();
}

// One rule for every row: single characters, symbols and numbered keys (F1
// to F12, G1 to G10) are large and centred; words (two letters or more,
// such as Fn and Ro) are small at the top left.
bool LargeLegend(const QString& text) {
  static const QRegularExpression numbered(QStringLiteral("^[FG][0-9]{1,2}$"));
  if (numbered.match(text).hasMatch()) return true;
  // Only letters count, not digits or signs: "Fn" has two and is small, while "A" has one and "5"
  // none, so both are large. An empty text is large too.
  return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) < 2;
}

}  // namespace

// A backslash followed by n in the source stands for a line break, since the legend is written on
// one line there.
QString LegendText(const SourceItem& item) {
  return QString::fromUtf8(item.Get("legend").c_str()).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

// A legend with its own size is never small, whatever its text. Font, rectangle and alignment all
// ask this function, so they agree on the layout.
bool SmallLegend(const SourceItem& item) { return item.GetInt("legendsize", 0) == 0 && !LargeLegend(LegendText(item)); }

// Three outcomes: a "legendsize" of 14 gives 14 pixels bold, "A" gives 11 bold, and "Esc" gives
// the condensed 10-pixel face with its advance cut to 90 percent.
QFont KeyLegendFont(const SourceItem& item) {
  // Large caps (the dialog's modifier keys) carry one centred legend of their
  // own size. Words are condensed and set a little tighter at the smallest
  // size whose capitals are 7 whole pixels tall, so five letters fit a
  // one-unit cap.
  const int fixedSize = item.GetInt("legendsize", 0);
  if (fixedSize > 0) return LegendFont(fixedSize, true);
  if (!SmallLegend(item)) return LegendFont(11, true);
  QFont f = LegendFont(10, false, true);
  f.setLetterSpacing(QFont::PercentageSpacing, 90);
  return f;
}

// More room is kept at the bottom than at the top because the face ends above the skirt. A small
// legend gets 1.5 pixels more on the right, which lets a long word fit without moving its
// left-aligned start.
QRectF KeyLegendRect(const SourceItem& item) {
  QRectF r = F(item.rect).adjusted(3, 2, -3, -5);
  if (SmallLegend(item)) r.adjust(0, 0, 1.5, 0);
  return r;
}

QFont LedLegendFont() { return LegendFont(9, true); }

namespace {

// Draws the glyph if there is one, else the text. Both the key painter and the mask call it with
// different colours, so the strokes left out of the mask fall on the visible ones; any shift of
// the legend belongs in here.
void DrawKeyLegend(QPainter& p, const SourceItem& item, const QColor& colour) {
  if (item.Has("glyph")) {
    // These insets match KeyLegendRect, so a glyph is centred in the same area as a large legend.
    const QRectF r = F(item.rect).adjusted(3, 2, -3, -5);
    const qreal g = 16;
    DrawGlyph(p, item.Get("glyph"), QRectF(r.center().x() - g / 2, r.center().y() - g / 2, g, g), colour);
    return;
  }
  const QString text = LegendText(item);
  if (text.isEmpty()) return;
  const bool small = SmallLegend(item);
  p.setFont(KeyLegendFont(item));
  p.setPen(colour);
  // Small legends may wrap at word breaks within the cap; large ones break only where the text has
  // a line break.
  const int flags = !small ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
  p.drawText(KeyLegendRect(item), flags, text);
}

// Declared ahead because DrawModifierKey uses it for the three looks that are not disabled.
void DrawKey(QPainter& p, const SourceItem& item, Look look, const SourceWindow& window);

// A key cap as a toggle button (the modifier keys of the key combination
// dialog): the keyboard view's look, with a dimmed disabled state.
void DrawModifierKey(QPainter& p, const SourceItem& item, Look look, const SourceWindow& window) {
  if (look != Look::Disable) {
    DrawKey(p, item, look, window);
    return;
  }
  // A disabled cap is the flat outer shape alone, without the raised face.
  FillPath(p, KeyPath(item, window, 0.5, false), theme::DisableFill, theme::DisableFill, theme::DisableBorder);
  DrawKeyLegend(p, item, theme::GlyphDisable);
}

// Paints the skirt, then the smaller face, then the legend, each over the last. Disable has no
// case of its own and comes out like Normal, which is why DrawModifierKey handles it first.
void DrawKey(QPainter& p, const SourceItem& item, Look look, const SourceWindow& window) {
  const QPainterPath skirt = KeyPath(item, window, 0.5, false);
  const QPainterPath face = KeyPath(item, window, 2.5, true);
  const bool marked = look == Look::Down;
  const bool hot = look == Look::Over;
  // The rim lies outside the ColorMask, so the hover's light rim and the
  // mark's accent show on a key of any LED colour.
  FillPath(p, skirt, QColor(0x17, 0x18, 0x1b), theme::KeySkirt,
           marked ? theme::Accent : (hot ? QColor(0xe4, 0xe7, 0xeb) : QColor(0x30, 0x33, 0x38)),
           marked || hot ? 2.0 : 1.0);
  FillPath(p, face, hot ? QColor(0x3d, 0x41, 0x47) : theme::KeyFaceTop,
           hot ? QColor(0x31, 0x34, 0x39) : theme::KeyFaceBottom, QColor(0x3a, 0x3d, 0x43), 0.8);
  DrawKeyLegend(p, item, hot ? QColor(0xf0, 0xf2, 0xf4) : theme::KeyLegend);
}

QRectF LedDot(const SourceItem& item) {
  const QRect& r = item.rect;
  const qreal d = std::min(r.height() - 6, 9);
  return QRectF(r.x() + 3, r.y() + (r.height() - d) / 2.0, d, d);
}

void DrawLed(QPainter& p, const SourceItem& item) {
  const QRectF dot = LedDot(item);
  p.setPen(QPen(QColor(0x3a, 0x3d, 0x42), 1));
  p.setBrush(QColor(0x06, 0x06, 0x07));
  // One pixel larger than the dot all round, so a dark ring remains outside the masked area.
  p.drawEllipse(dot.adjusted(-1, -1, 1, 1));
  const std::string legend = item.Get("legend");
  if (!legend.empty()) {
    p.setFont(LedLegendFont());
    p.setPen(QColor(0x7c, 0x81, 0x88));
    p.drawText(QRectF(dot.right() + 4, item.rect.y(), item.rect.right() - dot.right() - 4, item.rect.height()),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(legend));
  }
}

// The accepted look names. A new look needs an entry here and a branch in DrawItem: a name with
// just the entry is accepted but paints nothing, as is the case for "caption".
const std::set<std::string>& Looks() {
  static const std::set<std::string> looks = {"caption", "button", "combo",   "icon",     "tab",    "check",
                                              "radio",   "slider", "vslider", "progress", "swatch", "cell",
                                              "key",     "led",    "edit",    "list",     "host",   "picture",
                                              "colhead", "tile",   "row",     "toolbtn",  "modkey"};
  return looks;
}

}  // namespace

bool IsKnownLook(const std::string& look) { return Looks().count(look) != 0; }

// A tab leans by 12 unless told otherwise, other looks by 0. An explicit slant of 0 gives an
// upright tab.
int SlantOf(const SourceItem& item) { return item.look == "tab" ? item.GetInt("slant", 12) : item.GetInt("slant", 0); }

// The area for the item's caption in window coordinates, or a null rectangle when the look has
// none. An explicit "text" attribute goes before the rules for the single looks.
QRect CaptionRectOf(const SourceItem& item) {
  const QRect& r = item.rect;
  if (item.Has("text")) {
    int dx = 0, dy = 0, w = 0, h = 0;
    // Offsets from the item's corner, then width and height: "4,2,60,16" on an item at (100, 50)
    // gives (104, 52, 60, 16). With fewer than four numbers the attribute is passed over and the
    // look decides.
    if (std::sscanf(item.Get("text").c_str(), "%d,%d,%d,%d", &dx, &dy, &w, &h) == 4)
      return QRect(r.x() + dx, r.y() + dy, w, h);
  }
  if ((item.look == "check" || item.look == "radio") && !BoxOnly(item)) {
    const int off = BoxSize(item) + 10;
    return QRect(r.x() + off, r.y(), r.width() - off - 2, r.height());
  }
  if (item.look == "combo") return QRect(r.x() + 8, r.y(), r.width() - 40, r.height());
  if (item.look == "swatch" || item.look == "cell") return QRect(r.x() + 5, r.y() + 5, r.width() - 10, r.height() - 10);
  if (item.look == "toolbtn") return QRect(r.x() + r.width() - 20, r.y(), 19, 19);
  if (item.look == "button" && item.Has("glyph")) {
    // The glyph starts at 10 and the caption 4 pixels after its end. A button 30 high has an
    // 18-pixel glyph, so its caption begins at 32 and stops 8 short of the right edge.
    const int off = std::min(18, r.height() - 12) + 14;
    return QRect(r.x() + off, r.y(), r.width() - off - 8, r.height());
  }
  return QRect();
}

// Gives "x,y,width,height" for an item with a caption rectangle, else the slant as one number,
// else an empty text. The rectangle comes first, so an item with both yields no slant.
std::string ExtraFields(const SourceItem& item) {
  const QRect t = CaptionRectOf(item);
  if (!t.isNull())
    return std::to_string(t.x()) + "," + std::to_string(t.y()) + "," + std::to_string(t.width()) + "," +
           std::to_string(t.height());
  const int s = SlantOf(item);
  if (s != 0) return std::to_string(s);
  return {};
}

void DrawItem(QPainter& p, const SourceItem& item, Look look, const SourceWindow& window) {
  // Leaves before the save, so save and restore stay paired.
  if (item.Has("absent")) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const std::string& k = item.look;
  if (k == "button")
    DrawButton(p, item, look);
  else if (k == "combo")
    DrawCombo(p, item, look);
  else if (k == "icon")
    DrawIcon(p, item, look);
  else if (k == "tab")
    DrawTab(p, item, look);
  else if (k == "check")
    DrawCheck(p, item, look, false);
  else if (k == "radio")
    DrawCheck(p, item, look, true);
  else if (k == "slider")
    DrawSlider(p, item, look, false);
  else if (k == "vslider")
    DrawSlider(p, item, look, true);
  else if (k == "progress")
    DrawProgress(p, item, look);
  else if (k == "swatch")
    DrawSwatch(p, item, look, false);
  else if (k == "cell")
    DrawSwatch(p, item, look, true);
  else if (k == "key")
    DrawKey(p, item, look, window);
  else if (k == "modkey")
    DrawModifierKey(p, item, look, window);
  else if (k == "led")
    DrawLed(p, item);
  else if (k == "edit" || k == "list" || k == "host" || k == "picture")
    DrawField(p, item);
  else if (k == "colhead")
    DrawColumnHead(p, item);
  else if (k == "tile")
    DrawTile(p, item, look);
  else if (k == "row")
    DrawRow(p, item, look);
  else if (k == "toolbtn")
    DrawToolButton(p, item, look);
  p.restore();
}

// Must name the same looks as the branches in DrawItemColorMask. A "modkey" is painted like a key
// but has no mask.
bool UsesColorMask(const SourceItem& item) { return item.look == "key" || item.look == "led" || item.look == "swatch"; }

void DrawItemColorMask(QPainter& p, const SourceItem& item, const SourceWindow& window) {
  if (item.Has("absent")) return;
  p.save();
  // Without antialiasing each pixel is either fully in the mask or fully out; grey edge pixels
  // would be neither.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  if (item.look == "key") {
    // The inset of 1.5 begins where the widest rim ends: a pen of 2.0 centred on the skirt's inset
    // of 0.5 reaches in to 1.5.
    p.drawPath(KeyPath(item, window, 1.5, false));
    // The legend's strokes stay unlit so they read on every colour; their
    // soft edges are lit with the cap, so no dark outline boxes the letters.
    const QRect& r = item.rect;
    QImage legend(r.size(), QImage::Format_ARGB32_Premultiplied);
    legend.fill(Qt::transparent);
    {
      // The inner block ends this painter before the image's pixels are read below.
      QPainter lp(&legend);
      lp.setRenderHint(QPainter::TextAntialiasing, true);
      // Moves the item's corner to the image's origin, since DrawKeyLegend works in window
      // coordinates and the image is only as large as the item.
      lp.translate(-r.x(), -r.y());
      DrawKeyLegend(lp, item, Qt::white);
    }
    // Tests the coverage of each legend pixel and paints the strong ones white again, taking them
    // out of the black cap. An alpha of 110 of 255 or less, about 43 percent, counts as a soft
    // edge and stays black. Only alpha is read, so the legend's colour in the image does not
    // matter.
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x)
        if (qAlpha(legend.pixel(x, y)) > 110) p.fillRect(QRect(r.x() + x, r.y() + y, 1, 1), Qt::white);
  } else if (item.look == "led") {
    p.drawEllipse(LedDot(item));
  } else if (item.look == "swatch") {
    p.drawRect(CaptionRectOf(item));
  }
  p.restore();
}

}  // namespace q905::skingen
