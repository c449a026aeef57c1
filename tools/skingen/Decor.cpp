/*
 * Paints the parts of a window that are the same in its state pictures. GenerateWindow first calls
 * DrawChrome for the background, frame and title band, then DrawDecor for each decoration in
 * source order, so a later decoration covers an earlier one. Both save the painter and restore it
 * before returning, so pens, brushes and clips do not leak into the next drawing. DrawDecor picks
 * its branch by the look name, and a name without a branch draws nothing.
 */
#include "Glyphs.h"
#include "Looks.h"

#include "Paint.h"
#include "Theme.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <set>

namespace q905::skingen {

using namespace paint;

// The set must list the same names as the branches of DrawDecor. CheckWindow reports a name that
// is missing here, while a name without a branch would pass that check and leave an empty place.
bool IsKnownDecor(const std::string& style) {
  static const std::set<std::string> styles = {"panel",    "inset", "hline", "vline",  "accent", "logo",
                                               "keyboard", "plate", "page",  "keycap", "glyph"};
  return styles.count(style) != 0;
}

void DrawChrome(QPainter& p, const SourceWindow& w) {
  const QRectF all(0, 0, w.width, w.height);
  p.save();
  // These two kinds take a plain fill and leave early, so the title height and corner radius have
  // no effect on them.
  if (w.chrome == "page" || w.chrome == "keyboard") {
    p.fillRect(all, theme::PageFill);
    p.restore();
    return;
  }
  // The whole rectangle gets the frame colour first, so the corners outside a rounded outline show
  // it too.
  p.fillRect(all, theme::Frame);
  QPainterPath outline;
  const qreal radius = w.cornerRadius;
  if (radius > 0)
    outline.addRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  else
    outline.addRect(all);
  QLinearGradient body(0, 0, 0, w.height);
  body.setColorAt(0, theme::WindowTop);
  body.setColorAt(1, theme::WindowBottom);
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawPath(outline);
  if (w.titleHeight > 0) {
    // Clipping to the outline keeps the square title band out of the rounded top corners.
    p.setClipPath(outline);
    QLinearGradient title(0, 0, 0, w.titleHeight);
    title.setColorAt(0, theme::TitleTop);
    title.setColorAt(1, theme::TitleBottom);
    p.fillRect(QRectF(0, 0, w.width, w.titleHeight), title);
    p.setClipping(false);
    p.setPen(QPen(QColor(0x0c, 0x0d, 0x0e), 1));
    // The half-pixel offsets centre each one-pixel line on a pixel row. With a title height of 30
    // the dark line fills row 29 and the two accent lines rows 30 and 31.
    p.drawLine(QPointF(1, w.titleHeight - 0.5), QPointF(w.width - 1, w.titleHeight - 0.5));
    QLinearGradient accent(0, 0, w.width, 0);
    accent.setColorAt(0, Alpha(theme::Accent, 0));
    accent.setColorAt(0.5, Alpha(theme::Accent, 200));
    accent.setColorAt(1, Alpha(theme::Accent, 0));
    p.setPen(QPen(QBrush(accent), 1));
    p.drawLine(QPointF(1, w.titleHeight + 0.5), QPointF(w.width - 1, w.titleHeight + 0.5));
    // Setting a stop at an existing position replaces it. The pen is built again because its brush
    // holds a copy of the gradient.
    accent.setColorAt(0.5, Alpha(theme::Accent, 50));
    p.setPen(QPen(QBrush(accent), 1));
    p.drawLine(QPointF(1, w.titleHeight + 1.5), QPointF(w.width - 1, w.titleHeight + 1.5));
  }
  // The border comes after the title band, which would otherwise paint over its upper part.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(theme::Frame, 1));
  p.drawPath(outline);
  p.setPen(QPen(QColor(255, 255, 255, 14), 1));
  if (radius > 0)
    p.drawRoundedRect(all.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
  else
    p.drawRect(all.adjusted(1.5, 1.5, -1.5, -1.5));
  p.restore();
}

void DrawDecor(QPainter& p, const SourceItem& d) {
  const QRectF r = F(d.rect);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  if (d.look == "panel") {
    FillPath(p, RoundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), 8), theme::Panel, QColor(0x10, 0x11, 0x13),
             theme::PanelBorder);
    const int header = d.GetInt("header", 0);
    if (header > 0) {
      // The clip lies one pixel inside the panel, with a radius one smaller, so the header fill
      // leaves the panel border visible.
      p.setClipPath(RoundedPath(r.adjusted(1, 1, -1, -1), 7));
      QLinearGradient g(r.topLeft(), QPointF(r.left(), r.top() + header));
      // Grey header captions need a header as dark as the buttons' faces.
      g.setColorAt(0, QColor(0x16, 0x17, 0x1a));
      g.setColorAt(1, QColor(0x12, 0x13, 0x15));
      p.fillRect(QRectF(r.left(), r.top(), r.width(), header), g);
      p.setClipping(false);
      p.setPen(QPen(theme::PanelBorder, 1));
      p.drawLine(QPointF(r.left() + 1, r.top() + header + 0.5), QPointF(r.right() - 1, r.top() + header + 0.5));
      // Centres the 12-pixel accent bar in the header: a header of 24 puts it from 6 to 18 below
      // the top.
      p.fillRect(QRectF(r.left() + 10, r.top() + header / 2.0 - 6, 3, 12), theme::Accent);
    }
  } else if (d.look == "glyph") {
    // A glyph that names an item the window leaves without a caption.
    DrawGlyph(p, d.Get("glyph"), r, theme::GlyphNormal);
  } else if (d.look == "keycap") {
    // Works on a copy because the look has to change to the one DrawItem knows, and the decoration
    // itself is const.
    SourceItem cap = d;
    cap.look = "key";
    DrawItem(p, cap, Look::Normal, SourceWindow{});
  } else if (d.look == "page") {
    p.setPen(QPen(theme::PanelBorder, 1));
    p.setBrush(theme::PageFill);
    // Growing the rectangle by half a pixel puts the border just outside it, so the full area
    // keeps the page colour.
    p.drawRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
  } else if (d.look == "inset") {
    Recessed(p, r, 6);
  } else if (d.look == "plate") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0b, 0x0c, 0x0d));
    p.drawRoundedRect(r, 4, 4);
  } else if (d.look == "hline") {
    // A dark row above a light one gives an engraved line. Just the top two pixel rows are used,
    // whatever the height of the rectangle.
    p.setPen(QPen(QColor(0x0e, 0x0f, 0x11), 1));
    p.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right(), r.top() + 0.5));
    p.setPen(QPen(QColor(0x33, 0x36, 0x3c), 1));
    p.drawLine(QPointF(r.left(), r.top() + 1.5), QPointF(r.right(), r.top() + 1.5));
  } else if (d.look == "vline") {
    p.setPen(QPen(QColor(0x0e, 0x0f, 0x11), 1));
    p.drawLine(QPointF(r.left() + 0.5, r.top()), QPointF(r.left() + 0.5, r.bottom()));
    p.setPen(QPen(QColor(0x33, 0x36, 0x3c), 1));
    p.drawLine(QPointF(r.left() + 1.5, r.top()), QPointF(r.left() + 1.5, r.bottom()));
  } else if (d.look == "accent") {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, Alpha(theme::Accent, 0));
    g.setColorAt(0.5, Alpha(theme::Accent, 180));
    g.setColorAt(1, Alpha(theme::Accent, 0));
    p.fillRect(r, g);
  } else if (d.look == "logo") {
    // A stylised claw mark: three slanted blades, the middle one in the accent.
    const qreal u = r.height() / 16.0;
    // Measures come from the height alone. The blades start 5 units apart and lean 4 units, so the
    // mark is 17 units wide: 17 pixels at a height of 16.
    for (int i = 0; i < 3; ++i) {
      QPainterPath blade;
      const qreal x = r.left() + i * 5 * u;
      blade.moveTo(x + 4 * u, r.top());
      blade.lineTo(x + 7 * u, r.top());
      blade.lineTo(x + 3 * u, r.bottom());
      blade.lineTo(x, r.bottom());
      blade.closeSubpath();
      p.fillPath(blade, i == 1 ? theme::Accent : QColor(0xb8, 0xbd, 0xc3));
    }
  } else if (d.look == "keyboard") {
    const QPainterPath body = RoundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), 14);
    FillPath(p, body, QColor(0x24, 0x26, 0x2b), QColor(0x15, 0x16, 0x19), QColor(0x3c, 0x40, 0x46));
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundedPath(r.adjusted(2, 2, -2, -2), 12));
    // The gradient spans the full width but the strip starts 40 pixels in, so its ends are faint
    // rather than clear: at a width of 400 the alpha there is about 32.
    QLinearGradient g(r.left(), 0, r.right(), 0);
    g.setColorAt(0, Alpha(theme::Accent, 0));
    g.setColorAt(0.5, Alpha(theme::Accent, 160));
    g.setColorAt(1, Alpha(theme::Accent, 0));
    p.fillRect(QRectF(r.left() + 40, r.bottom() - 3, r.width() - 80, 2), g);
  }
  p.restore();
}

}  // namespace q905::skingen
