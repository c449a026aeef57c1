#pragma once
// The one look of window titles and button captions for windows whose skin
// file gives them none: titles large, bold and white; button captions bold
// in the greys every other window uses, which read at 4.5:1 or more on the
// skin's faces and clearly dimmer when disabled. Dressing keeps an item's
// enabled state and caption.

#include "skin/Skin.h"

#include <QString>
#include <QStringList>

namespace q905 {

inline constexpr int TitleCaptionSize = 16;
inline constexpr int ButtonCaptionSize = 10;
inline constexpr uint32_t ButtonCaptionNormal = 0x808080, ButtonCaptionHot = 0xC0C0C0, ButtonCaptionPressed = 0xFFFFFF,
                          ButtonCaptionDisabled = 0x4B4B4B;

void DressTitleCaption(Skin& skin, const QString& name);
// Buttons of the names the skin holds; others are left alone.
void DressButtonCaptions(Skin& skin, const QStringList& names, int size = ButtonCaptionSize);
// A key cap toggle whose legend is a caption: the legend colours of the
// caps drawn into the skin's pictures.
void DressKeyCapCaption(Skin& skin, const QString& name, int size);
// Caption items laid as the label of a check or radio box just left of them
// start next to the box, as a check item's own label does, instead of
// centred in their item. Called before the captions are set.
void AlignLabelsBesideBoxes(Skin& skin);

}  // namespace q905
