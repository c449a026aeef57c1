/*
 * Restyles caption items already present in a skin. The three public dressing functions choose
 * size and colours and pass them to one helper, which ignores names the skin lacks;
 * AlignLabelsBesideBoxes instead finds its items by position alone.
 */
#include "skin/CaptionLook.h"

#include <cstdlib>

namespace q905 {
namespace {

void Dress(Skin& skin, const QString& name, int size, uint8_t style, uint32_t normal, uint32_t hot, uint32_t pressed,
           uint32_t disabled) {
  SkinItem* item = skin.FindItem(name);
  if (!item) return;
  // A copy, since the item it comes from is itself changed by the call.
  const QString text = item->Caption;
  skin.DressItemFourColoursAt(*item, text, item->Alignment, size, normal, hot, pressed, disabled, style, !item->Enabled,
                              item->MultiLine, item->AutoSize, {});
}

// A box: a check or radio circle, no wider than this.
constexpr int BoxMaxWidth = 32;
// The most a label's item may stand off its box.
constexpr int LabelGap = 6;

bool IsLabelOf(const SkinItem& label, const SkinItem& box) {
  const IntRect& l = label.ItemRect;
  const IntRect& b = box.ItemRect;
  if (b.IsEmpty() || b.Width() > BoxMaxWidth || l.Width() <= b.Width()) return false;
  // With a box ending at 26, a label starting at 30 has a gap of 4 and is accepted, one at 33 is
  // too far off, and an overlap is refused as a negative gap.
  const int gap = l.left - b.right;
  const int drift = (l.top + l.bottom) / 2 - (b.top + b.bottom) / 2;
  return gap >= 0 && gap <= LabelGap && std::abs(drift) <= 4;
}

}  // namespace

void AlignLabelsBesideBoxes(Skin& skin) {
  for (const auto& label : skin.Items) {
    // Only alignment 0 is replaced, so a label already aligned otherwise keeps its setting.
    if (label->Kind == KindCheck || label->Alignment != 0) continue;
    for (const auto& box : skin.Items)
      if (box != label && IsLabelOf(*label, *box)) {
        label->Alignment = -1;
        break;
      }
  }
}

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
