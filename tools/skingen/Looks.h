#pragma once
// Drawing of window backgrounds, decorations and items in their four looks.
// Each look draws inside its item's rectangle (slanted tabs: inside their
// parallelogram), because the engine copies exactly that area from the
// state picture; glows therefore live in a margin inside the rectangle.

#include "Source.h"

#include <QImage>
#include <QPainter>

#include <string>

namespace q905::skingen {

enum class Look { Normal, Over, Down, Disable };

bool IsKnownLook(const std::string& look);
bool IsKnownDecor(const std::string& style);

void DrawChrome(QPainter& p, const SourceWindow& window);
void DrawDecor(QPainter& p, const SourceItem& decor);
void DrawItem(QPainter& p, const SourceItem& item, Look look, const SourceWindow& window);

// Whether the look marks tintable pixels on the ColorMask, and drawing them
// (black = tint here) onto a white mask.
bool UsesColorMask(const SourceItem& item);
void DrawItemColorMask(QPainter& p, const SourceItem& item, const SourceWindow& window);

// Fields 7 to 10 of the item line: the slant, or an absolute caption
// rectangle; both absent gives an empty string.
std::string ExtraFields(const SourceItem& item);
int SlantOf(const SourceItem& item);
QRect CaptionRectOf(const SourceItem& item);  // null when the item rectangle is used

// Key legends: the text ("\n" breaks lines), whether it is a small word at
// the top left rather than a large centred sign, its font and where it is
// laid out; the status LEDs' labels use one font.
QString LegendText(const SourceItem& item);
bool SmallLegend(const SourceItem& item);
QFont KeyLegendFont(const SourceItem& item);
QRectF KeyLegendRect(const SourceItem& item);
QFont LedLegendFont();

}  // namespace q905::skingen
