#pragma once
// Caption text drawn into a 24-bit picture with Qt's painter on an image that
// wraps the picture's rows. Point sizes are taken at 96 dots per inch.

#include "skin/Bitmap.h"
#include "skin/SkinItem.h"

#include <QFont>
#include <QString>

namespace q905 {

enum TextFlags : unsigned {
  TextSingleLine = 1,
  TextWordBreak = 2,
  TextEndEllipsis = 4,
  TextHCentre = 8,
  TextRight = 16,  // left-aligned when neither this nor TextHCentre
  TextVCentre = 32,
};

// The family the text is drawn in: the one named when it is installed, else
// Noto Sans or DejaVu Sans, so a family of another platform named by the
// text tables still gives real bold and regular faces at the tables' sizes;
// glyphs the family lacks (CJK) come through fontconfig's fallback.
QString DrawnFontFamily(const QString& family);
QFont MakeSkinFont(const QString& family, const SkinFont& font);

// The rectangle the text takes when laid out in rect: it starts at rect's
// top-left corner. With an end ellipsis a single line is no wider than rect.
IntRect MeasureText(const QFont& font, const IntRect& rect, const QString& text, unsigned flags);

// Draws into the picture, clipped to clip and to the picture.
void DrawText(RgbBitmap& picture, const QFont& font, uint32_t colour, const IntRect& rect, const IntRect& clip,
              const QString& text, unsigned flags);

}  // namespace q905
