// A skin's pictures held only while it is shown: reading them when it is
// first shown, composing what was drawn before, and letting them go.

#include "skin/Picture.h"
#include "skin/Skin.h"

#include <algorithm>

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

void Skin::ReadStatePictures(const SkinDefinition& def) {
  for (size_t i = 0; i < stateParts_.size(); ++i) {
    StatePart& part = stateParts_[i];
    part = StatePart{};
    std::optional<RgbBitmap>& picture = StatePicture(i);
    picture.reset();
    const QString& path = def.statePaths[i];
    if (path.isEmpty()) continue;
    auto bytes = ReadPictureFile(path);
    if (!bytes) continue;
    if (!IsJpegName(path)) part.reader = BmpAreaReader::Open({bytes->begin(), bytes->end()});
    if (part.reader) {
      // A state picture must cover the Normal picture; a smaller one counts as absent.
      if (part.reader->Width() < width_ || part.reader->Height() < height_) {
        part.reader.reset();
        continue;
      }
      picture = RgbBitmap(part.reader->Width(), part.reader->Height());
      part.wordsPerRow = (part.reader->Width() + DecodedBlock * 64 - 1) / (DecodedBlock * 64);
      part.decoded.assign(size_t(part.wordsPerRow) * part.reader->Height(), 0);
      continue;
    }
    auto whole = DecodePicture(*bytes, IsJpegName(path));
    if (whole && whole->Width() >= width_ && whole->Height() >= height_) picture = std::move(whole);
  }
}

void Skin::DecodeStateArea(size_t index, const IntRect& area) {
  StatePart& part = stateParts_[index];
  std::optional<RgbBitmap>& picture = StatePicture(index);
  if (!part.reader || !picture) return;
  const IntRect r = Intersect(area, {0, 0, picture->Width(), picture->Height()});
  if (r.IsEmpty()) return;
  const int first = r.left / DecodedBlock, last = (r.right - 1) / DecodedBlock;
  for (int y = r.top; y < r.bottom; ++y) {
    uint64_t* row = part.decoded.data() + size_t(y) * part.wordsPerRow;
    const auto done = [row](int b) { return (row[b / 64] >> (b % 64)) & 1; };
    for (int b = first; b <= last;) {
      if (done(b)) {
        ++b;
        continue;
      }
      int end = b;
      for (; end <= last && !done(end); ++end) row[end / 64] |= uint64_t(1) << (end % 64);
      part.reader->DecodeRow(y, b * DecodedBlock, end * DecodedBlock, *picture);
      b = end;
    }
  }
}

void Skin::DecodeForDraw(const SkinItem& item) {
  enum : size_t { Over, Down, Disable, Hide, ColorMask };
  const IntRect area = DrawnArea(item);
  // A hidden item shows the hidden look, its link the look of its state;
  // a visible one any of the live looks; a colour item's tint follows the mask.
  if (item.Visible || !item.LinkRect.IsEmpty()) {
    DecodeStateArea(Over, area);
    DecodeStateArea(Down, area);
  }
  if (item.Visible) DecodeStateArea(Disable, area);
  if (!item.Visible) DecodeStateArea(Hide, area);
  if (item.Kind == KindColour) DecodeStateArea(ColorMask, area);
}

bool Skin::Realize() {
  if (realized_) return true;
  auto def = LoadSkinDefinition(skinsFolder_, skinFile_, SkinFilePictures::Normal);
  // A file that changed its size since would not fit the items placed on it.
  if (!def || def->normal.Width() != width_ || def->normal.Height() != height_) return false;
  NormalPicture = std::move(def->normal);
  ReadStatePictures(*def);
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
