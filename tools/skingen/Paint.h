#pragma once
// Painting helpers shared by the item looks and the window decorations.

#include "Looks.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace q905::skingen::paint {

QRectF F(const QRect& r);
QColor Alpha(QColor c, int a);
QColor Mix(const QColor& a, const QColor& b, double t);
// A rounded rectangle whose left or right corners may be square, for items
// that sit flush against a neighbour and read as one control with it.
QPainterPath RoundedPath(const QRectF& r, qreal radius, bool roundLeft = true, bool roundRight = true);
void FillPath(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& bottom, const QColor& border,
              qreal borderWidth = 1.0);
// A soft halo of `spread` pixels around r, fading outwards.
void Glow(QPainter& p, const QRectF& r, qreal radius, const QColor& colour, int spread);
void TopHighlight(QPainter& p, const QRectF& r, qreal radius, int alpha);
QColor GlyphColour(Look look);
int Margin(const QRect& r);
// A sunken field: edits, lists and hosts of other controls.
void Recessed(QPainter& p, const QRectF& r, qreal radius);

}  // namespace q905::skingen::paint
