/*
 * Builds the gradients, outlines, halos and edge lines that the skin pictures are composed of, and
 * picks glyph colours and margins. The drawing helpers change the painter's pen or brush and leave
 * it that way, so a caller must set its own before drawing further. Half-pixel insets put
 * one-pixel lines on pixel centres.
 */
#include "Paint.h"

#include "Theme.h"

#include <QLinearGradient>

#include <algorithm>

namespace q905::skingen::paint {

QRectF F(const QRect& r) { return QRectF(r.x(), r.y(), r.width(), r.height()); }

QColor Alpha(QColor c, int a) {
  c.setAlpha(a);
  return c;
}

// At t = 0 this is a, at 1 it is b; channels are cut to whole numbers, so 10 and 13 at 0.5 give
// 11. Alpha is dropped.
QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor(int(a.red() * (1 - t) + b.red() * t), int(a.green() * (1 - t) + b.green() * t),
                int(a.blue() * (1 - t) + b.blue() * t));
}

QPainterPath RoundedPath(const QRectF& r, qreal radius, bool roundLeft, bool roundRight) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  // A strip two radii wide covers both corners of that side and squares them; r must be at least
  // that wide, or the strip sticks out.
  if (!roundLeft)
    path = path.united([&] {
      QPainterPath s;
      s.addRect(QRectF(r.left(), r.top(), radius * 2, r.height()));
      return s;
    }());
  if (!roundRight)
    path = path.united([&] {
      QPainterPath s;
      s.addRect(QRectF(r.right() - radius * 2, r.top(), radius * 2, r.height()));
      return s;
    }());
  return path.simplified();
}

void FillPath(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& bottom, const QColor& border,
              qreal borderWidth) {
  const QRectF b = path.boundingRect();
  QLinearGradient g(b.topLeft(), b.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(path);
  if (borderWidth > 0) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(border, borderWidth));
    p.drawPath(path);
  }
}

void Glow(QPainter& p, const QRectF& r, qreal radius, const QColor& colour, int spread) {
  p.setBrush(Qt::NoBrush);
  for (int i = spread; i >= 1; --i) {
    // Rings run from the outside in and gain opacity: spread 3 and alpha 120 give 30, 60, 90.
    const int a = colour.alpha() * (spread - i + 1) / (spread + 1);
    p.setPen(QPen(Alpha(colour, a), 1.0));
    p.drawRoundedRect(r.adjusted(-i + 0.5, -i + 0.5, i - 0.5, i - 0.5), radius + i, radius + i);
  }
}

void TopHighlight(QPainter& p, const QRectF& r, qreal radius, int alpha) {
  p.setPen(QPen(QColor(255, 255, 255, alpha), 1));
  p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
}

QColor GlyphColour(Look look) {
  switch (look) {
    case Look::Over: return theme::GlyphOver;
    case Look::Down: return theme::Accent;
    case Look::Disable: return theme::GlyphDisable;
    default: return theme::GlyphNormal;
  }
}

int Margin(const QRect& r) { return std::min(r.width(), r.height()) >= 24 ? 3 : 2; }

void Recessed(QPainter& p, const QRectF& r, qreal radius) {
  p.setPen(QPen(theme::InsetBorder, 1));
  p.setBrush(theme::Inset);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.setPen(QPen(QColor(0, 0, 0, 110), 1));
  p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
}

}  // namespace q905::skingen::paint
