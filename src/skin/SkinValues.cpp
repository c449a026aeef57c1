// Value items (spin, slider, progress), picture items and per-item state
// pictures.

#include "skin/Compose.h"
#include "skin/Picture.h"
#include "skin/Skin.h"

#include <algorithm>

namespace q905 {
namespace {

int ClampTo(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// Splits the main part into a value field on the left and two stacked arrows on the right. The
// limits are stored before SetSpinValue, which clamps to them.
void Skin::MakeSpinItem(const QString& name, int minimum, int maximum, int value, bool showNumber,
                        const QString& text) {
  SkinItem* item = FindItem(name);
  if (!item) return;
  item->Kind = KindSpin;
  item->SpinMin = minimum;
  item->SpinMax = maximum;
  item->SpinShowsNumber = showNumber;
  item->Alignment = 0;
  item->SpinValuePart = item->SpinUpPart = item->SpinDownPart = item->MainPart;
  IntRect& valuePart = item->SpinValuePart.rect;
  // A caption as wide as the item leaves no room for the arrows, so 16 pixels are taken from it:
  // an item from 0 to 100 gets a value field up to 84. A second call finds the narrowed caption
  // and keeps that same edge.
  if (item->CaptionRect.Width() == item->ItemRect.Width()) {
    valuePart.right -= 16;
    item->CaptionRect = valuePart;
  } else {
    valuePart.right = item->CaptionRect.right;
  }
  const IntRect& main = item->MainPart.rect;
  // With an odd height the upper arrow gets the extra row: 21 rows split into 11 and 10.
  const int middle = main.bottom - main.Height() / 2;
  item->SpinUpPart.rect = {valuePart.right, main.top, item->ItemRect.right, middle};
  item->SpinDownPart.rect = {valuePart.right, middle, item->ItemRect.right, main.bottom};
  SetSpinValue(*item, value, text);
}

void Skin::SetSpinValue(SkinItem& item, int value, const QString& text) {
  // If the limits are crossed the minimum wins: 5 with a minimum of 10 and a maximum of 3 gives
  // 10. std::clamp would be undefined there.
  item.SpinValue = std::max(item.SpinMin, std::min(value, item.SpinMax));
  item.Caption = item.SpinShowsNumber ? QString::number(item.SpinValue) : text;
}

// Draws even when the value stays the same, since the text may differ.
void Skin::SetSpinValue(const QString& name, int value, const QString& text) {
  SkinItem* item = FindItem(name);
  if (!item) return;
  SetSpinValue(*item, value, text);
  DrawItem(*item);
  Flush(false);
}

void Skin::MakeSliderItem(const QString& name, int minimum, int maximum, int position, bool reversed, bool useThumb,
                          bool thumbSide, int fillLeft, int fillTop, int fillRight, int fillBottom, bool alwaysFilled) {
  SkinItem* item = FindItem(name);
  if (!item) return;
  // The shape decides the direction; a square item is horizontal.
  const bool vertical = item->ItemRect.Width() < item->ItemRect.Height();
  const int pair = vertical ? (thumbSide ? ThumbRight : ThumbLeft) : (thumbSide ? ThumbDown : ThumbUp);
  const auto& arrow = ArrowPictures[pair * 2];
  const int thumbW = arrow ? arrow->Width() : 0, thumbH = arrow ? arrow->Height() : 0;

  item->Kind = KindSlider;
  item->SliderAlwaysFilled = alwaysFilled;
  item->SliderMin = minimum;
  item->SliderMax = maximum;
  item->SliderReversed = reversed;
  item->FillOffsets = {fillLeft, fillTop, fillRight, fillBottom};
  item->SliderVertical = vertical;
  item->ThumbPair = pair;
  // A missing picture, or one larger than the item, falls back to a slider without a thumb
  // picture.
  item->SliderUsesThumb =
      useThumb && thumbW > 0 && thumbH > 0 && thumbW <= item->ItemRect.Width() && thumbH <= item->ItemRect.Height();

  item->TrackPart = item->MainPart;
  const IntRect& track = item->TrackPart.rect;
  // Resetting the part also drops an old capture, which would make SetSliderPositionOf skip the
  // layout below.
  item->ThumbPart = SkinPart{};
  // Without a picture the thumb part covers the whole track, so a press anywhere on it starts a
  // drag. With one, only the size and the cross-axis place are set here; LayoutThumb finds the
  // place along the track.
  if (!item->SliderUsesThumb)
    item->ThumbPart.rect = track;
  else if (vertical)
    item->ThumbPart.rect = {track.left, 0, track.left + thumbW, thumbH};
  else
    item->ThumbPart.rect = {0, track.top, thumbW, track.top + thumbH};
  item->ThumbOrigin = {item->ThumbPart.rect.left, item->ThumbPart.rect.top};
  SetSliderPositionOf(*item, position);
}

bool Skin::SetSliderPositionOf(SkinItem& item, int position) {
  const int clamped = std::max(item.SliderMin, std::min(position, item.SliderMax));
  const bool changed = clamped != item.SliderPosition;
  item.SliderPosition = clamped;
  // A captured thumb belongs to the pointer; ClickFires lays it out on release.
  if (!item.ThumbPart.captured) LayoutThumb(item);
  return changed;
}

void Skin::SetSliderPosition(const QString& name, int position) {
  SkinItem* item = FindItem(name);
  if (!item || item->Kind != KindSlider) return;
  SetSliderPositionOf(*item, position);
  DrawItem(*item);
  Flush(false);
}

// Places the thumb for the current position. An empty range empties the thumb, and an empty thumb
// stays empty, because this method takes the size from the rectangle itself.
void Skin::LayoutThumb(SkinItem& item) {
  IntRect& thumb = item.ThumbPart.rect;
  if (thumb.IsEmpty() || item.SliderMin >= item.SliderMax) {
    thumb = {};
    return;
  }
  const IntRect& track = item.TrackPart.rect;
  // A reversed slider mirrors the position within its range: 3 of 0 to 10 becomes 7. The sum is
  // taken in 64 bits so that large limits can't overflow.
  const int64_t v = item.SliderReversed ? int64_t(item.SliderMax) + item.SliderMin - item.SliderPosition
                                        : int64_t(item.SliderPosition);
  const bool picture = item.SliderUsesThumb;
  int span = item.SliderVertical ? track.Height() : track.Width();
  if (picture) span -= item.SliderVertical ? thumb.Height() : thumb.Width();
  const float range = static_cast<float>(int64_t(item.SliderMax) - item.SliderMin);
  // The thumb's own length is taken off the span, so the maximum ends flush with the track. With a
  // track of 100, a thumb of 20 and position 3 of 0 to 10, the offset is 3 * (80 / 10) = 24.
  const int r = RoundHalfUp(static_cast<float>(v - item.SliderMin) * (static_cast<float>(span) / range));
  if (!item.SliderVertical) {
    item.ThumbOrigin = {track.left + r, thumb.top};
    if (picture) {
      const int w = thumb.Width();
      thumb.left = track.left + r;
      thumb.right = thumb.left + w;
    }
  } else {
    const int h = picture ? thumb.Height() : 0;
    // Vertical sliders grow upwards from the bottom edge: the same numbers on a track from 0 to
    // 100 put the thumb at 56 to 76.
    item.ThumbOrigin = {track.left, track.bottom - h - r};
    if (picture) {
      const int w = thumb.Width();
      thumb = {track.left, track.bottom - h - r, track.left + w, track.bottom - r};
    }
  }
}

// The inverse of LayoutThumb, taking p as the thumb's centre. On a horizontal track from 0 to 100
// with a thumb of 20, lo is 10 and hi is 90; a pointer at 34 gives 24 * (10 / 80) = 3.
int Skin::SliderPositionFromPoint(const SkinItem& item, IntPoint p) const {
  const IntRect& track = item.TrackPart.rect;
  const IntRect& thumb = item.ThumbPart.rect;
  int lo, hi, coord;
  if (!item.SliderVertical) {
    lo = track.left;
    hi = track.right;
    if (item.SliderUsesThumb) {
      lo += thumb.Width() / 2;
      hi -= thumb.Width() / 2;
    }
    coord = p.x;
  } else {
    lo = track.top;
    hi = track.bottom;
    if (item.SliderUsesThumb) {
      lo += thumb.Height() / 2;
      hi -= thumb.Height() / 2;
    }
    coord = p.y;
  }
  // A thumb longer than the track leaves a single point. The length of 1 used below then avoids a
  // division by zero, and the distance is 0.
  if (hi < lo) hi = lo;
  coord = ClampTo(coord, lo, hi);
  if (item.SliderMin >= item.SliderMax) return item.SliderPosition;
  const int length = hi - lo > 0 ? hi - lo : 1;
  const int d = item.SliderVertical ? hi - coord : coord - lo;
  const float range = static_cast<float>(int64_t(item.SliderMax) - item.SliderMin);
  const int steps = RoundHalfUp(static_cast<float>(d) * (range / static_cast<float>(length)));
  // LayoutThumb mirrors a reversed position, so here the steps count down from the maximum.
  return item.SliderReversed ? item.SliderMax - steps : item.SliderMin + steps;
}

void Skin::MakeProgressItem(const QString& name, int minimum, int maximum, int value, int threshold, bool showText,
                            bool reversed) {
  SkinItem* item = FindItem(name);
  if (!item) return;
  item->Kind = KindProgress;
  item->ProgressReversed = reversed;
  item->ProgressShowsText = showText;
  item->ProgressThreshold = threshold;
  item->ProgressMin = minimum;
  item->ProgressMax = maximum;
  // Forced, because the item may already hold this value while its caption still has to be made
  // for the new range.
  SetProgressValueOf(*item, value, true);
}

// Stores the value unclamped and rebuilds the caption; a negative value shows a question mark
// instead of a percentage. Returns whether there is something to draw.
bool Skin::SetProgressValueOf(SkinItem& item, int value, bool force) {
  if (item.Kind != KindProgress) return false;
  if (!force && value == item.ProgressValue) return false;
  item.ProgressValue = value;
  if (!item.ProgressShowsText)
    item.Caption.clear();
  else if (value < 0)
    item.Caption = QStringLiteral("?");
  else
    item.Caption = QStringLiteral("%1%").arg(ProgressTextPercent(value, item.ProgressMin, item.ProgressMax));
  return true;
}

void Skin::SetProgressRange(const QString& name, int minimum, int maximum, int value) {
  SkinItem* item = FindItem(name);
  if (!item || item->Kind != KindProgress) return;
  item->ProgressMin = minimum;
  item->ProgressMax = maximum;
  // The percentage depends on the range, so the caption is rebuilt even for an equal value.
  SetProgressValueOf(*item, value, true);
  DrawItem(*item);
  Flush(false);
}

void Skin::SetProgressValue(const QString& name, int value) {
  SkinItem* item = FindItem(name);
  if (!item || !SetProgressValueOf(*item, value, false)) return;
  DrawItem(*item);
  Flush(false);
}

// The source item is hidden and lends its rectangle; an unknown source leaves that rectangle
// empty.
void Skin::MakePictureItem(const QString& name, const QString& sourceName) {
  SkinItem* item = FindItem(name);
  if (!item) return;
  item->Kind = KindPicture;
  item->Enabled = false;
  if (SkinItem* source = FindItem(sourceName)) {
    source->Visible = false;
    item->PictureSourceRect = source->MainPart.rect;
  } else {
    item->PictureSourceRect = {};
  }
}

void Skin::ShowPicture(const QString& name, const QString& folder, const QString& file) {
  SkinItem* item = FindItem(name);
  // With no width yet, the call returns before the path is recorded, so repeating it later still
  // draws the picture. Once recorded, the same path does nothing.
  if (!item || item->Kind != KindPicture || width_ == 0) return;
  const QString path = folder + file;
  if (path == item->PictureFile) return;
  item->PictureFile = path;
  DrawPicture(*item);
  Flush(true);
}

bool Skin::SetItemPictures(const QString& name, const QString& folder, const QString& normalFile,
                           const QString& hoverFile, const QString& pressedFile, const QString& disabledFile,
                           bool wholeWindow) {
  SkinItem* item = FindItem(name);
  if (!item) return false;
  // A missing disabled picture is replaced by the normal one; other empty names leave their slot
  // as it was.
  const QString& disabled = disabledFile.isEmpty() ? normalFile : disabledFile;
  const std::pair<const QString&, int> pairs[] = {
      {normalFile, SlotNormal}, {disabled, SlotDisabled}, {hoverFile, SlotHover}, {pressedFile, SlotPressed}};
  bool copied = false;
  const IntRect& r = item->MainPart.rect;
  for (const auto& [file, slot] : pairs) {
    const QString path = folder + file;
    if (file.isEmpty() || path == item->PictureFiles[slot]) continue;
    // Recorded before loading, so a file that fails to load isn't tried again under the same path.
    item->PictureFiles[slot] = path;
    auto picture = LoadPicture(path);
    if (!picture) continue;
    copied = true;
    // Only the block that lands in the picture is kept: it goes in now, and
    // again whenever the skin reads its pictures anew.
    const IntRect d = Intersect(r, {0, 0, width_, height_});
    // A whole-window picture is read at the item's own position, any other from its top-left
    // corner. Columns cut off by the window are skipped in both: for an item at left -5, sx is 0
    // in the first case and 5 in the second.
    const int sx = (wholeWindow ? r.left : 0) + (d.left - r.left), sy = (wholeWindow ? r.top : 0) + (d.top - r.top);
    const IntRect src =
        Intersect({sx, sy, sx + d.Width(), sy + d.Height()}, {0, 0, picture->Width(), picture->Height()});
    if (d.IsEmpty() || src.IsEmpty()) continue;
    const int left = d.left + src.left - sx, top = d.top + src.top - sy;
    PictureEdit edit{
        item, slot, {left, top, left + src.Width(), top + src.Height()}, RgbBitmap(src.Width(), src.Height())};
    CopyArea(*picture, src.left, src.top, edit.block, {0, 0, src.Width(), src.Height()});
    // Before the skin is realized the block only waits in pictureEdits_.
    if (realized_) ApplyPictureEdit(edit);
    // The latest block of an item's state covers the earlier ones.
    std::erase_if(pictureEdits_, [&](const PictureEdit& e) { return e.item == item && e.slot == slot; });
    pictureEdits_.push_back(std::move(edit));
  }
  // Kept bases hold pixels of the old pictures. Retint compares only the address of the look, so
  // it wouldn't notice that the pixels behind it have changed.
  if (copied) ForgetTintBases();
  if (copied && item->Visible) {
    DrawItem(*item);
    Flush(false);
  }
  return copied;
}

}  // namespace q905
