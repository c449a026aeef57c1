// Recolouring a colour item by blending its tinted pixels again over the
// base its last whole draw left, instead of copying its look and tinting:
// the keyboard view recolours every key on every LED frame.

#include "skin/Compose.h"
#include "skin/Skin.h"

#include <algorithm>

namespace q905 {

namespace {
const RgbBitmap* Ptr(const std::optional<RgbBitmap>& p) { return p ? &*p : nullptr; }

bool Overlap(const IntRect& a, const IntRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

const std::vector<PixelRun>* Skin::TintRunsFor(const IntRect& rect) {
  if (!MaskCoversPicture(Ptr(ColorMaskPicture), Composition)) return nullptr;
  // The mask decides alone which pixels take the colour, so the runs are
  // found once per rectangle.
  const RgbBitmap& mask = *ColorMaskPicture;
  if (tintRunsMask_ != mask.Bits()) {
    // Kept bases were gathered along the old runs.
    ForgetTintBases();
    tintRuns_.clear();
    tintRunsMask_ = mask.Bits();
  }
  auto [at, added] = tintRuns_.try_emplace(rect);
  if (added) at->second = MaskTintRuns(mask, Composition, rect);
  return &at->second;
}

bool Skin::TintOnlyKeepsTheRest(const SkinItem& item, const RgbBitmap* look) const {
  // A whole draw of such an item is a plain copy of its rectangle from the
  // look, then the tint over mask runs inside it: nothing else (caption,
  // slant, link) lands there, and every tinted pixel was freshly copied.
  const IntRect& part = item.MainPart.rect;
  return item.Kind == KindColour && look && item.Caption.isEmpty() && item.LinkRect.IsEmpty() && item.LeftSlant == 0 &&
         item.RightSlant == 0 && look->Width() >= Composition.Width() && look->Height() >= Composition.Height() &&
         MaskCoversPicture(Ptr(ColorMaskPicture), Composition) && !part.IsEmpty() &&
         Intersect(part, item.ItemRect) == part;
}

void Skin::KeepTintBase(SkinItem& item) {
  const RgbBitmap* look = LookFor(item, item.MainPart);
  const std::vector<PixelRun>* runs = TintOnlyKeepsTheRest(item, look) ? TintRunsFor(item.MainPart.rect) : nullptr;
  const auto entry =
      std::find_if(tintBased_.begin(), tintBased_.end(), [&](const auto& e) { return e.second == &item; });
  if (entry != tintBased_.end()) DropTintBase(size_t(entry - tintBased_.begin()));
  if (!runs) return;
  // A new base may lie where another item's recolouring writes: that item
  // has to check its neighbours again.
  for (const auto& [rect, other] : tintBased_)
    if (Overlap(other->TintBase.clearedArea, item.ItemRect)) other->TintBase.cleared = false;
  tintBased_.emplace_back(item.ItemRect, &item);
  TintBaseState& base = item.TintBase;
  base.cleared = false;
  base.look = look;
  base.rect = item.ItemRect;
  base.part = item.MainPart.rect;
  base.runs = runs;
  base.pixels = RunPixels(*look, *runs);
}

bool Skin::Retint(SkinItem& item) {
  TintBaseState& base = item.TintBase;
  if (!base.look || base.rect != item.ItemRect || base.part != item.MainPart.rect) return false;
  const RgbBitmap* look = LookFor(item, item.MainPart);
  if (look != base.look || !TintOnlyKeepsTheRest(item, look)) return false;
  TintRuns(Composition, *base.runs, item.Colour, item.Opacity, base.pixels.data());
  const IntRect drawn = Intersect(DrawnArea(item), {0, 0, Composition.Width(), Composition.Height()});
  // Once this area has cleared the bases it touches, it touches none until
  // a base is kept there again.
  if (!base.cleared || base.clearedArea != drawn) {
    ForgetTintBases(drawn, &item);
    base.clearedArea = drawn;
    base.cleared = true;
  }
  NoteChanged(drawn);
  return true;
}

void Skin::DropTintBase(size_t index) {
  TintBaseState& base = tintBased_[index].second->TintBase;
  base.look = nullptr;
  base.runs = nullptr;
  base.pixels.clear();
  tintBased_[index] = tintBased_.back();
  tintBased_.pop_back();
}

void Skin::ForgetTintBases() {
  while (!tintBased_.empty()) DropTintBase(tintBased_.size() - 1);
}

void Skin::ForgetTintBases(const IntRect& area, const SkinItem* except) {
  for (size_t i = 0; i < tintBased_.size();) {
    const auto& [r, item] = tintBased_[i];
    if (item != except && Overlap(r, area))
      DropTintBase(i);
    else
      ++i;
  }
}

}  // namespace q905
