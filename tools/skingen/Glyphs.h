#pragma once
// Small line-art symbols for icon buttons and device tiles. They are shapes,
// not words, so they read the same in every language.

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <string>

namespace q905::skingen {

// Draws the named glyph centred in box; false for an unknown name.
bool DrawGlyph(QPainter& p, const std::string& name, const QRectF& box, const QColor& colour);

}  // namespace q905::skingen
