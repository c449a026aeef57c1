#pragma once
// Laying the shell's controls over skin items: bounds, font, colours and
// the one-line rule of edits; and hiding the edit-like controls of a window
// before it is rebuilt. Colours are 0xBBGGRR; KeepColour keeps the current one.

#include "skin/Skin.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

class QWidget;

namespace q905 {

QColor QColorFromColour(uint32_t colour);

// Edits of every kind (plain, Unicode, centred), list boxes and list views.
bool IsEditLikeControl(const QWidget* control);
// Edits of every kind: these shrink to one text line on an item.
bool IsEditControl(const QWidget* control);

// Hides every visible edit-like control of the window (its own widgets, not
// those of other top-level windows it parents).
void HideEditControls(QWidget* window);

// The height of one text line in the font: the height the text "jqglih"
// takes when laid out, which is the font's line height (ascent plus
// descent) unless the glyphs reach beyond it.
int EditLineHeight(const QFont& font);
// An edit's rectangle on an item: one line high, centred vertically; the
// offset is rounded toward zero, so a line taller than the item moves up.
IntRect EditLineRect(const IntRect& itemRect, int lineHeight);

// Bounds, font colour and (edit-like controls) background; then shown,
// raised and, with focus, focused.
void PlaceControl(QWidget* control, bool focus, uint32_t fontColour, uint32_t background, const IntRect& rect);

// Places the control over the skin item, in the skin owner's client
// coordinates, with the main window's font family and the item's font size
// and style, and disables the item. KeepColour takes the item's font or
// background colour; edits always take the item's font colour. A missing
// skin or item hides the control and answers false.
bool PlaceControlOnItem(Skin* skin, const QString& itemName, QWidget* control, bool focus, uint32_t fontColour,
                        uint32_t background);
// The same with the item's font colour and, as background, the pixel of the
// skin's normal picture at (item left + x, item top + y).
bool PlaceControlOnItemBackdrop(Skin* skin, const QString& itemName, QWidget* control, bool focus, int x, int y);

}  // namespace q905
