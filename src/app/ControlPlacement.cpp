/*
 * Lays ordinary widgets over the items of a skin, so that they take on the item's place, font and
 * colours. The item-based calls work out rectangle and colours from the skin and then hand over to
 * PlaceControl, which applies them and shows the widget. Edits are treated apart throughout: they
 * shrink to one centred text line and take the item's font colour.
 */
#include "app/ControlPlacement.h"

#include "skin/SkinShell.h"
#include "skin/SkinText.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace q905 {

// Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor QColorFromColour(uint32_t colour) {
  return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

bool IsEditControl(const QWidget* control) { return qobject_cast<const QLineEdit*>(control) != nullptr; }

bool IsEditLikeControl(const QWidget* control) {
  return IsEditControl(control) || qobject_cast<const QAbstractItemView*>(control) != nullptr;
}

void HideEditControls(QWidget* window) {
  if (!window) return;
  for (QWidget* child : window->findChildren<QWidget*>()) {
    // A child top-level (a combo box's popup, a dialog) is not part of this window's face.
    if (child->window() != window->window()) continue;
    if (child->isVisible() && IsEditLikeControl(child)) child->hide();
  }
}

int EditLineHeight(const QFont& font) { return QFontMetrics(font).boundingRect(QStringLiteral("jqglih")).height(); }

IntRect EditLineRect(const IntRect& itemRect, int lineHeight) {
  IntRect rect = itemRect;
  rect.top += (itemRect.Height() - lineHeight) / 2;
  rect.bottom = rect.top + lineHeight;
  return rect;
}

void PlaceControl(QWidget* control, bool focus, uint32_t fontColour, uint32_t background, const IntRect& rect) {
  if (!control) return;
  control->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  QFont font = control->font();
  font.setStyleStrategy(QFont::PreferAntialias);
  control->setFont(font);
  QPalette palette = control->palette();
  // Widgets draw their text from different palette roles, so all three are set.
  if (fontColour != KeepColour) {
    const QColor text = QColorFromColour(fontColour);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
  }
  // For other controls a given background is ignored and their palette keeps its own.
  if (background != KeepColour && IsEditLikeControl(control)) {
    palette.setColor(QPalette::Base, QColorFromColour(background));
    palette.setColor(QPalette::Window, QColorFromColour(background));
  }
  control->setPalette(palette);
  control->show();
  control->raise();
  if (focus) control->setFocus(Qt::OtherFocusReason);
}

bool PlaceControlOnItem(q905::Skin* skin, const QString& itemName, QWidget* control, bool focus, uint32_t fontColour,
                        uint32_t background) {
  if (!control) return false;
  const SkinItem* item = skin ? skin->FindItem(itemName) : nullptr;
  if (!item) {
    control->hide();
    return false;
  }
  // Item rectangles are relative to the skin's surface; adding the surface's position moves them
  // into the coordinates the widget is placed in.
  const IntPoint at = skin->Host().SurfacePosition();
  IntRect rect = item->ItemRect;
  rect.left += at.x;
  rect.right += at.x;
  rect.top += at.y;
  rect.bottom += at.y;
  const SkinFont itemFont = item->Fonts[FontNormal];
  // Both KeepColour cases are resolved here, before PlaceControl, which would otherwise leave the
  // widget's current colours in place.
  if (fontColour == KeepColour || IsEditControl(control)) fontColour = itemFont.colour;
  if (background == KeepColour) background = item->BackgroundColour;
  skin->SetItemEnabled(itemName, false);

  // The font must be set before the next step, which measures the line height from it.
  // PlaceControl later changes only its style strategy.
  control->setFont(MakeSkinFont(GetSkinShell().MainFontName(), itemFont));
  if (IsEditControl(control)) rect = EditLineRect(rect, EditLineHeight(control->font()));
  PlaceControl(control, focus, fontColour, background, rect);
  return true;
}

bool PlaceControlOnItemBackdrop(q905::Skin* skin, const QString& itemName, QWidget* control, bool focus, int x, int y) {
  const SkinItem* item = skin ? skin->FindItem(itemName) : nullptr;
  // Without an item there is no pixel to read; KeepColour is passed on and PlaceControlOnItem then
  // hides the control and returns false.
  const uint32_t background = item ? skin->NormalPixel(item->ItemRect.left + x, item->ItemRect.top + y) : KeepColour;
  return PlaceControlOnItem(skin, itemName, control, focus, KeepColour, background);
}

}  // namespace q905
