// A skin's pictures held only while it is shown: reading them when it is
// first shown (or ahead of it on a worker thread), composing what was drawn
// before, and letting them go.

#include "skin/Picture.h"
#include "skin/Skin.h"

#include <algorithm>
#include <system_error>

namespace q905 {

bool Skin::NoteDrawn(SkinItem& item) {
  item.DrawOrder = ++drawCount_;
  item.DrawnHidden = !item.Visible;
  return realized_;
}

std::optional<RgbBitmap>& Skin::StatePicture(size_t index) {
  std::optional<RgbBitmap>* pictures[] = {&OverPicture, &DownPicture, &DisablePicture, &HidePicture, &ColorMaskPicture};
  return *pictures[index];
}

void Skin::DecodeStateArea(size_t index, const IntRect& area) {
  if (std::optional<RgbBitmap>& picture = StatePicture(index)) stateParts_[index].DecodeArea(area, *picture);
}

namespace {

// The state pictures a draw of the item in its present state reads: a
// hidden item shows the hidden look, its link the look of its state; a
// visible one any of the live looks; a colour item's tint follows the mask.
std::array<bool, StatePictureCount> StatesReadBy(const SkinItem& item) {
  const bool live = item.Visible || !item.LinkRect.IsEmpty();
  return {live, live, item.Visible, !item.Visible, item.Kind == KindColour};
}

}  // namespace

void Skin::DecodeForDraw(const SkinItem& item) {
  const IntRect area = DrawnArea(item);
  const auto read = StatesReadBy(item);
  for (size_t i = 0; i < StatePictureCount; ++i)
    if (read[i]) DecodeStateArea(i, area);
}

StatePictureAreas Skin::AreasRealizeDraws() const {
  StatePictureAreas areas;
  for (const auto& item : Items) {
    // As Realize draws it: a picture item reads no state picture, and an
    // item drawn while hidden is drawn again in the hidden look. A colour
    // item not drawn yet is likely drawn before the show (the LED view's
    // keys get their colours then).
    if (item->Kind == KindPicture || (item->DrawOrder == 0 && item->Kind != KindColour)) continue;
    if (!item->Visible && !item->DrawnHidden && !item->DrawWhenHidden && item->Kind != KindColour) continue;
    const IntRect area = DrawnArea(*item);
    const auto read = StatesReadBy(*item);
    for (size_t i = 0; i < StatePictureCount; ++i)
      if (read[i]) areas[i].push_back(area);
  }
  return areas;
}

void Skin::PrepareRealize() {
  if (realized_ || prepared_.valid() || skinFile_.isEmpty()) return;
  try {
    // The worker gets copies of all it reads; the skin is never touched off this thread.
    prepared_ = std::async(std::launch::async, [folder = skinsFolder_, file = skinFile_, width = width_,
                                                height = height_, areas = AreasRealizeDraws()] {
      return ReadShownPictures(folder, file, width, height, areas);
    });
  } catch (const std::system_error&) {
    return;  // no thread to be had: Realize reads them itself
  }
  preparedTimer_.Start();
}

void Skin::DropPrepared() {
  preparedTimer_.Stop();
  if (prepared_.valid()) prepared_.get();
}

bool Skin::Realize() {
  if (realized_) return true;
  preparedTimer_.Stop();
  auto read = prepared_.valid() ? prepared_.get() : ReadShownPictures(skinsFolder_, skinFile_, width_, height_);
  if (!read) return false;
  NormalPicture = std::move(read->normal);
  for (size_t i = 0; i < StatePictureCount; ++i) StatePicture(i) = std::move(read->states[i]);
  stateParts_ = std::move(read->parts);
  for (const PictureEdit& edit : pictureEdits_) ApplyPictureEdit(edit);
  Composition = NormalPicture;
  realized_ = true;

  // Every item as its last draw left it, in the order of those draws, so
  // overlapping items cover each other as they did.
  std::vector<SkinItem*> drawn;
  for (auto& item : Items)
    if (item->DrawOrder > 0) drawn.push_back(item.get());
  std::sort(drawn.begin(), drawn.end(),
            [](const SkinItem* a, const SkinItem* b) { return a->DrawOrder < b->DrawOrder; });
  for (SkinItem* item : drawn) {
    if (item->Kind == KindPicture) {
      DrawPicture(*item);
      continue;
    }
    // An item last drawn as it was hidden shows the hidden look, which only a draw that asks for it paints.
    const bool drawWhenHidden = item->DrawWhenHidden;
    if (!item->Visible && item->DrawnHidden) item->DrawWhenHidden = true;
    DrawItem(*item);
    item->DrawWhenHidden = drawWhenHidden;
  }
  changed_.clear();
  Flush(true);
  return true;
}

void Skin::Release() {
  if (!realized_ || skinFile_.isEmpty() || TransparentColour) return;
  host_->ForgetComposition();
  ForgetTintBases();
  tintRuns_.clear();
  tintRunsMask_ = nullptr;
  NormalPicture = RgbBitmap();
  OverPicture.reset();
  DownPicture.reset();
  DisablePicture.reset();
  HidePicture.reset();
  ColorMaskPicture.reset();
  stateParts_ = {};
  Composition = RgbBitmap();
  changed_.clear();
  Dirty = false;
  realized_ = false;
}

uint32_t Skin::NormalPixel(int x, int y) const {
  if (realized_) return NormalPicture.Pixel(x, y);
  auto normal = LoadPicture(normalPath_);
  return normal ? normal->Pixel(x, y) : 0;
}

void Skin::ApplyPictureEdit(const PictureEdit& edit) {
  std::optional<RgbBitmap>* state = nullptr;
  switch (edit.slot) {
    case SlotHover: state = &OverPicture; break;
    case SlotPressed: state = &DownPicture; break;
    case SlotDisabled: state = &DisablePicture; break;
    default: break;
  }
  RgbBitmap* target = &NormalPicture;
  if (state) {
    // A state the skin has no picture for starts as the Normal face.
    if (!*state) *state = NormalPicture;
    target = &**state;
    // Decoded first, so a later decode of the area does not cover the block.
    DecodeStateArea(size_t(edit.slot == SlotHover ? 0 : edit.slot == SlotPressed ? 1 : 2), edit.rect);
  }
  CopyArea(edit.block, 0, 0, *target, edit.rect);
}

void Skin::DrawPicture(SkinItem& item) {
  item.DrawOrder = ++drawCount_;
  if (!realized_) return;
  IntRect area = item.MainPart.rect;
  if (auto picture = LoadPicture(item.PictureFile)) {
    IntRect src = item.PictureSourceRect;
    if (src.IsEmpty() || src.left >= area.Width() || src.top >= area.Height())
      src = {0, 0, area.Width(), area.Height()};
    if (picture->Width() < area.Width()) area.right = area.left + picture->Width();
    if (picture->Height() < area.Height()) area.bottom = area.top + picture->Height();
    if (src.Width() < area.Width()) {
      area.right = area.left + src.Width();
    } else if (src.right > picture->Width()) {
      // Never past the picture's first column or row: reading there
      // would read outside the picture.
      const int excess = std::min(src.right - picture->Width(), src.left);
      src.left -= excess;
      src.right -= excess;
    }
    if (src.Height() < area.Height()) {
      area.bottom = area.top + src.Height();
    } else if (src.bottom > picture->Height()) {
      const int excess = std::min(src.bottom - picture->Height(), src.top);
      src.top -= excess;
      src.bottom -= excess;
    }
    CopyArea(*picture, src.left, src.top, Composition, area);
  } else {
    CopyBlock(NormalPicture, Composition, area);
  }
  ForgetTintBases(area, nullptr);
}

}  // namespace q905
