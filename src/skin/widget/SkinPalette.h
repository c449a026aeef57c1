#pragma once
// Qt's own windows and widgets (file dialogs, the inline editors of lists,
// tooltips, anything the skin does not draw) in the skin's colours: the
// Fusion style with one dark palette, so none of them shows up white in the
// middle of the dark skinned windows.

#include <QPalette>

namespace q905 {

QPalette SkinPalette();
// Sets the Fusion style and the palette for the whole program, tooltips
// included; call once after the application object exists.
void UseSkinStyle();

}  // namespace q905
