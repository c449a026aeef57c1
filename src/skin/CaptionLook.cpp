#include "skin/CaptionLook.h"

namespace q905 {
namespace {

void Dress(Skin& skin, const QString& name, int size, uint8_t style, uint32_t normal, uint32_t hot, uint32_t pressed,
           uint32_t disabled) {
  SkinItem* item = skin.FindItem(name);
  if (!item) return;
  const QString text = item->Caption;
  skin.DressItemFourColoursAt(*item, text, item->Alignment, size, normal, hot, pressed, disabled, style, !item->Enabled,
                              item->MultiLine, item->AutoSize, {});
}

}  // namespace

void DressTitleCaption(Skin& skin, const QString& name) {
  Dress(skin, name, TitleCaptionSize, StyleBold, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
}

void DressButtonCaptions(Skin& skin, const QStringList& names, int size) {
  for (const QString& name : names)
    Dress(skin, name, size, StyleBold, ButtonCaptionNormal, ButtonCaptionHot, ButtonCaptionPressed,
          ButtonCaptionDisabled);
}

void DressKeyCapCaption(Skin& skin, const QString& name, int size) {
  Dress(skin, name, size, StyleBold, 0xD1CCC8, 0xF4F2F0, 0xFFFFFF, 0x504B48);
}

}  // namespace q905
