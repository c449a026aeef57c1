// Recomposing items into the composition: looks, bodies by kind, captions,
// swatches, tints and links.

#include "skin/Compose.h"
#include "skin/Skin.h"
#include "skin/SkinText.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace q905 {
namespace {

// Recomposes skin items into the shared Composition and lays out their captions. DrawItem carries
// the flow: it decodes the pictures the draw will read, copies a body by kind, lays caption,
// swatch colour, tint and link over it, then records the drawn area for a later flush. LookFor and
// CaptionLook turn the item's checked, hot, pressed and enabled state into a picture and a font.
// Each layer is written over the one before, so the order of the steps decides what is seen.
// SetItemCaption and DressItem change text and layout first, then draw through DrawItem and flush.
const RgbBitmap* Ptr(const std::optional<RgbBitmap>& p) { return p ? &*p : nullptr; }

// A disabled swatch's colour, greyed and darkened so it does not read as live.
void DimDisabled(RgbBitmap& picture, const IntRect& rect) {
  const IntRect r = Intersect(rect, {0, 0, picture.Width(), picture.Height()});
  for (int y = r.top; y < r.bottom; ++y)
    for (uint8_t* p = picture.Row(y) + r.left * 3; p < picture.Row(y) + r.right * 3; p += 3) {
      // The weights add up to 256, so the shift by 8 keeps grey within 0 to 255.
      const int grey = (p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8;
      // Four parts grey to one part own colour, cut to two fifths and raised by 14. White (255)
      // ends at 255 * 2 / 5 + 14 = 116 and black at 14, so the result cannot overflow a byte.
      for (int c = 0; c < 3; ++c) p[c] = uint8_t((grey * 4 + p[c]) / 5 * 2 / 5 + 14);
    }
}

IntRect Moved(const IntRect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// An empty rectangle counts as nothing instead of pulling the union towards its corner, so an
// empty one can start a running union.
IntRect Unite(const IntRect& a, const IntRect& b) {
  if (b.IsEmpty()) return a;
  if (a.IsEmpty()) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

// The order of the tests is the priority: hidden, then checked, then live, then disabled. A
// checked item therefore shows the Down picture even when it is disabled. A missing Hide or
// Disable picture falls back to Normal, but a missing Over or Down picture gives nullptr, which
// CopyLook takes as "leave the pixels".
const RgbBitmap* Skin::LookFor(const SkinItem& item, const SkinPart& part) const {
  if (!item.Visible) return HidePicture ? &*HidePicture : &NormalPicture;
  if (item.Checked && !item.CheckedLooksNormal) return Ptr(DownPicture);
  if (item.IsLive()) {
    if (!part.hot) return &NormalPicture;
    if (part.pressed) return Ptr(DownPicture);
    if (item.Kind == KindCheck && item.NoHoverLook) return &NormalPicture;
    return Ptr(OverPicture);
  }
  return DisablePicture ? &*DisablePicture : &NormalPicture;
}

// Unlike LookFor, this tests for disabled before checked: a checked, disabled item has the Down
// picture under a caption in the disabled font. CheckedLooksNormal plays no part here.
int Skin::CaptionLook(const SkinItem& item) const {
  if (!item.IsLive()) return FontDisabled;
  if (item.Checked) return FontPressed;
  if (item.MainPart.hot) return item.MainPart.pressed ? FontPressed : FontHot;
  return FontNormal;
}

void Skin::CopyLook(const RgbBitmap* picture, const IntRect& rect, int leftSlant, int rightSlant) {
  // An absent Over or Down picture draws nothing: the area keeps its pixels.
  if (picture) CopyWithSlant(*picture, Composition, rect, leftSlant, rightSlant);
}

void Skin::DrawItem(SkinItem& item) {
  if (item.Kind == KindPicture) return;
  // A hidden item normally leaves the composition as it is; DrawWhenHidden, or being a colour
  // item, lets its hidden look be copied.
  if (!item.Visible && !item.DrawWhenHidden && item.Kind != KindColour) return;
  if (!NoteDrawn(item)) return;  // composed when the pictures are read
  // A recolouring blends over its kept base and reads no state picture.
  if (Retint(item)) return;
  // The state pictures are decoded by parts, so this has to come before the looks are copied from
  // them.
  DecodeForDraw(item);

  switch (item.Kind) {
    case KindSpin:
      // Puts the plain background back under the number, so that the caption drawn later does not
      // land on the old digits.
      CopyBlock(NormalPicture, Composition, item.SpinValuePart.rect);
      CopyLook(LookFor(item, item.SpinUpPart), item.SpinUpPart.rect, 0, 0);
      CopyLook(LookFor(item, item.SpinDownPart), item.SpinDownPart.rect, 0, 0);
      break;
    case KindSlider:
      if (item.Visible)
        DrawSlider(item);
      else
        CopyLook(LookFor(item, item.MainPart), item.ItemRect, item.LeftSlant, item.RightSlant);
      break;
    case KindProgress:
      if (item.Visible)
        DrawProgress(item);
      else
        CopyLook(LookFor(item, item.MainPart), item.ItemRect, item.LeftSlant, item.RightSlant);
      break;
    default: CopyLook(LookFor(item, item.MainPart), item.ItemRect, item.LeftSlant, item.RightSlant); break;
  }

  if (item.Visible) DrawCaption(item, nullptr);

  // KeepColour leaves the copied picture showing. Dimming works on the pixels already in the
  // composition, so it must follow the fill.
  if (item.Kind == KindSwatch && item.Visible) {
    if (item.Spectrum)
      FillSpectrum(Composition, item.CaptionRect);
    else if (item.TintWhite) {
      if (item.Colour != KeepColour) TintWhitePixels(Composition, item.CaptionRect, item.Colour);
    } else if (item.Colour != KeepColour) {
      Composition.Fill(item.CaptionRect, item.Colour);
    }
    if (!item.IsLive()) DimDisabled(Composition, item.CaptionRect);
  }
  // The tint blends with the pixels present, so it needs the look copied just before; tinting an
  // already tinted area again would add up.
  if (item.Kind == KindColour) Tint(item, item.MainPart.rect);

  // The link area repeats this item's state, so both places light up together. The linked item
  // only decides, through CheckedLooksNormal, whether a checked state shows there. A disabled,
  // unchecked item gives the Normal picture here, not the Disable picture.
  if (!item.LinkRect.IsEmpty()) {
    const RgbBitmap* look;
    const bool linkedNormal = item.LinkedItem && item.LinkedItem->CheckedLooksNormal;
    if (item.Checked && !linkedNormal)
      look = Ptr(DownPicture);
    else if (item.IsLive() && item.MainPart.hot)
      look = item.MainPart.pressed ? Ptr(DownPicture) : Ptr(OverPicture);
    else
      look = &NormalPicture;
    CopyLook(look, item.LinkRect, 0, 0);
    if (item.Kind == KindColour) Tint(item, item.LinkRect);
    // Passing this item's font makes the linked caption follow this item's state, and also draws
    // it when the linked item itself is hidden.
    if (item.LinkedItem) DrawCaption(*item.LinkedItem, &item.Fonts[CaptionLook(item)]);
  }
  Changed(item);
  KeepTintBase(item);
}

void Skin::Changed(const SkinItem& item) {
  const IntRect drawn = Intersect(DrawnArea(item), {0, 0, Composition.Width(), Composition.Height()});
  // The bases kept for other items that overlap this area were taken from pixels that have now
  // been overwritten. The item just drawn is exempt.
  if (!drawn.IsEmpty()) ForgetTintBases(drawn, &item);
  NoteChanged(drawn);
}

void Skin::NoteChanged(const IntRect& drawn) {
  if (!drawn.IsEmpty()) {
    // Many items drawn before one flush (a whole refresh) become one area.
    constexpr size_t MaxAreas = 512;
    // When 512 areas are already held, they and the new one collapse into a single bounding
    // rectangle, which may also cover pixels nobody redrew. The list then grows again from that
    // one entry.
    if (changed_.size() >= MaxAreas)
      changed_ = {Unite(std::accumulate(changed_.begin(), changed_.end(), IntRect{}, Unite), drawn)};
    else
      changed_.push_back(drawn);
  }
  // Set even when nothing was added to the list.
  Dirty = true;
}

void Skin::Tint(const SkinItem& item, const IntRect& rect) {
  if (rect.IsEmpty()) return;
  // Runs limit the tint to the pixels found through the colour mask; without them the whole
  // rectangle is tinted.
  if (const std::vector<PixelRun>* runs = TintRunsFor(rect))
    TintRuns(Composition, *runs, item.Colour, item.Opacity);
  else
    TintColour(Composition, nullptr, rect, item.Colour, item.Opacity);
}

// Must cover whatever DrawItem writes: a flush shows only the recorded areas, so a new drawing
// step outside these rectangles would stay unseen on the window.
IntRect Skin::DrawnArea(const SkinItem& item) const {
  // A slanted row starts or ends up to the slant (rounded) beyond the rectangle.
  IntRect area = item.ItemRect;
  if (!area.IsEmpty()) {
    // With left at 10 and a slant of -6 the area starts at 10 - 7 = 3; the extra pixel takes up
    // the rounding.
    area.left -= std::abs(item.LeftSlant) + 1;
    area.right += std::abs(item.RightSlant) + 1;
  }
  area = Unite(area, item.MainPart.rect);
  area = Unite(area, item.CaptionRect);
  area = Unite(area, item.LinkRect);
  if (item.LinkedItem) area = Unite(area, item.LinkedItem->CaptionRect);
  if (item.Kind == KindSpin) {
    area = Unite(area, item.SpinValuePart.rect);
    area = Unite(area, item.SpinUpPart.rect);
    area = Unite(area, item.SpinDownPart.rect);
  }
  if (item.Kind == KindSlider) {
    area = Unite(area, item.TrackPart.rect);
    area = Unite(area, item.ThumbPart.rect);
    area = Unite(area, SliderFillRect(item));
  }
  return area;
}

// A null font means the item's own look and requires it to be visible; a given font comes from the
// item it is linked to and skips that test.
void Skin::DrawCaption(SkinItem& item, const SkinFont* font) {
  if (item.Caption.isEmpty() || (!font && !item.Visible)) return;
  if (!font) font = &item.Fonts[CaptionLook(item)];
  const QFont qfont = MakeSkinFont(FontFamily, *font);
  const uint32_t colour = font->colour & 0xFFFFFF;

  if (item.Kind == KindSpin) {
    DrawText(Composition, qfont, colour, item.CaptionRect, item.CaptionRect, item.Caption,
             TextSingleLine | TextHCentre | TextVCentre | TextEndEllipsis);
    return;
  }
  if (item.Kind == KindProgress) {
    // An outlined percentage: four inverted copies around the text.
    const IntRect part = item.MainPart.rect;
    IntRect r = Intersect(MeasureText(qfont, part, item.Caption, TextSingleLine | TextEndEllipsis), part);
    // Shifts by half of the free width and height: in a part 100 wide, a text 30 wide that starts
    // at its left edge moves right by 35.
    r = Moved(r, (part.right + r.left - part.left - r.right) / 2, (part.bottom + r.top - part.top - r.bottom) / 2);
    const unsigned flags = TextSingleLine | TextEndEllipsis;
    // The copies go one pixel towards each corner and must be drawn before the text itself, which
    // then covers their middle.
    for (auto [dx, dy] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}})
      DrawText(Composition, qfont, colour ^ 0xFFFFFF, Moved(r, dx, dy), part, item.Caption, flags);
    DrawText(Composition, qfont, colour, r, part, item.Caption, flags);
    return;
  }
  IntRect r = item.CaptionRect;
  unsigned align = TextHCentre;
  // A check or radio label beside its box starts next to it; slanted tabs,
  // whose captions sit inside the slant, stay centred.
  const bool besideBox = item.Kind == KindCheck && item.LeftSlant == 0 && item.RightSlant == 0 &&
                         item.CaptionRect.left > item.ItemRect.left;
  // Negative alignment is left, zero centred, positive right. A label beside its box goes left
  // whatever its alignment says. The 4 pixel margin is repeated in SetItemCaption, and the two
  // must agree.
  if (item.Alignment < 0 || besideBox) {
    r.left += 4;
    align = 0;
  } else if (item.Alignment > 0) {
    r.right -= 4;
    align = TextRight;
  }
  if (item.MultiLine) {
    const IntRect m = MeasureText(qfont, r, item.Caption, TextWordBreak);
    // Wrapped text is centred vertically by its measured height: 20 high in a rectangle of 50
    // starts 15 down. Text higher than the rectangle gets a negative shift and starts above it.
    r.top += (r.Height() - m.Height()) / 2;
    DrawText(Composition, qfont, colour, r, item.CaptionRect, item.Caption, TextWordBreak | align);
  } else {
    DrawText(Composition, qfont, colour, r, item.CaptionRect, item.Caption,
             TextSingleLine | TextEndEllipsis | TextVCentre | align);
  }
}

IntRect Skin::SliderFillRect(const SkinItem& item) const {
  const IntRect& o = item.FillOffsets;
  const IntRect& thumb = item.ThumbPart.rect;
  // Without usable offsets the fill runs from the start of the track to the middle of the thumb,
  // so a thumb at 40 that is 10 wide ends it at 45. A slider without a thumb ends it at
  // ThumbOrigin.
  if (o.right <= o.left || o.bottom <= o.top) {
    IntRect fill = item.TrackPart.rect;
    if (item.SliderUsesThumb) {
      if (item.SliderVertical)
        fill.bottom = thumb.top + thumb.Height() / 2;
      else
        fill.right = thumb.left + thumb.Width() / 2;
    } else {
      if (item.SliderVertical)
        fill.bottom = item.ThumbOrigin.y;
      else
        fill.right = item.ThumbOrigin.x;
    }
    return fill;
  }
  // With offsets the fill is a block of fixed size that travels with the thumb or ThumbOrigin. The
  // sign of the top offset depends on the thumb pair: from a base of 50, an offset of 5 gives 55
  // for up or left and 45 otherwise.
  const IntPoint base = item.SliderUsesThumb ? IntPoint{thumb.left, thumb.top} : item.ThumbOrigin;
  const bool upOrLeft = item.ThumbPair == ThumbUp || item.ThumbPair == ThumbLeft;
  const int left = base.x + o.left;
  const int top = upOrLeft ? base.y + o.top : base.y - o.top;
  return {left, top, left + o.Width(), top + o.Height()};
}

void Skin::DrawSlider(SkinItem& item) {
  // Restoring the whole track first removes the old fill when the value has gone down; the thumb
  // comes last so that it lies over the fill.
  CopyBlock(NormalPicture, Composition, item.TrackPart.rect);
  // A disabled slider keeps showing its value, filled in the disabled look.
  const bool live = item.IsLive() || item.SliderAlwaysFilled;
  // Without a Disable picture nothing is filled here, as Ptr does not fall back to Normal the way
  // LookFor does.
  CopyLook(live ? Ptr(DownPicture) : Ptr(DisablePicture), SliderFillRect(item), 0, 0);
  DrawThumb(item);
}

void Skin::DrawThumb(SkinItem& item) {
  if (!item.SliderUsesThumb || item.ThumbPart.rect.IsEmpty()) return;
  // Arrow pictures lie in pairs, live at the even index and disabled at the odd one after it: pair
  // 2 uses 4 and 5. The clamp keeps the index within 0 to 7.
  const int pair = std::clamp(item.ThumbPair, 0, 3) * 2;
  int index = item.IsLive() ? pair : pair + 1;
  // An always filled slider borrows the live thumb when it has no disabled one; other disabled
  // sliders then show no thumb.
  if (!item.IsLive() && !ArrowPictures[index] && item.SliderAlwaysFilled) index = pair;
  if (!ArrowPictures[index]) return;
  CopyKeyed(*ArrowPictures[index], Composition, item.ThumbPart.rect, ArrowKeyColours[index]);
}

void Skin::DrawProgress(SkinItem& item) {
  const int percent = ProgressBarPercent(item.ProgressValue, item.ProgressMin, item.ProgressMax);
  const IntRect bar = ProgressBarRect(item.MainPart.rect, percent, item.ProgressReversed);
  CopyBlock(NormalPicture, Composition, item.ItemRect);
  // The threshold is compared with the percentage, not the raw value, and must be exceeded: at a
  // threshold of 80, 80 percent still uses the Down picture and 81 the Over picture.
  CopyLook(item.ProgressThreshold < percent ? Ptr(OverPicture) : Ptr(DownPicture), bar, 0, 0);
}

bool Skin::SetItemCaption(const QString& name, const QString& text) {
  SkinItem* item = FindItem(name);
  return item && SetItemCaption(*item, text);
}

// Returns true only when the text changed, and the item has then been drawn and flushed. The
// layout of MainPart and CaptionCut is worked out in either case, so a caller that changed the
// font or rectangles must draw by itself on false.
bool Skin::SetItemCaption(SkinItem& item, const QString& text) {
  const unsigned lineFlags = item.MultiLine ? TextWordBreak : (TextSingleLine | TextEndEllipsis);
  const QFont font = MakeSkinFont(FontFamily, item.Fonts[CaptionLook(item)]);
  const IntRect& cr = item.CaptionRect;
  const IntRect& ir = item.ItemRect;
  if (!item.AutoSize) {
    item.MainPart.rect = ir;
  } else {
    IntRect r = cr;
    if (!text.isEmpty()) {
      const IntRect m = MeasureText(font, cr, text, lineFlags);
      r = m;
      // AutoSize shrinks the main part to the text. For a caption from 100 to 200 and a text 40
      // wide measured at its left edge, centred gives 130 to 170 and right aligned 156 to 196.
      // Left or right alignment then stretches the part to the item's own edge on that side, and
      // the result is cut to ItemRect.
      r.top = cr.top + (cr.Height() - m.Height()) / 2;
      r.bottom = r.top + m.Height();
      int dx = 0;
      if (item.Alignment == 0) {
        dx = (cr.right + r.left - cr.left - r.right) / 2;
      } else if (item.Alignment < 0) {
        dx = 4;
      } else {
        dx = cr.right + r.left - cr.left - r.right - 4;
      }
      r = Moved(r, dx, 0);
      if (item.Alignment < 0) r.left = ir.left;
      if (item.Alignment > 0) r.right = ir.right;
      r = {std::max(r.left, ir.left), std::max(r.top, ir.top), std::min(r.right, ir.right),
           std::min(r.bottom, ir.bottom)};
    } else if (item.Alignment == 0 || cr == ir) {
      // With no text and no room beside the caption there is nothing left to cover. Otherwise the
      // strip beside it remains: an item from 0 to 100 with a left aligned caption from 20 keeps 0
      // to 20.
      r = {};
    } else if (item.Alignment < 0) {
      r = {ir.left, cr.top, cr.left, cr.bottom};
    } else {
      r = {cr.right, cr.top, ir.right, cr.bottom};
    }
    item.MainPart.rect = r;
  }

  item.CaptionCut = false;
  if (item.HintWhenCut && !text.isEmpty()) {
    IntRect r = cr;
    if (item.Alignment < 0)
      r.left += 4;
    else if (item.Alignment > 0)
      r.right -= 4;
    // Measured without the ellipsis flag, so that the full length of the text shows whether it
    // fits.
    const unsigned flags = item.MultiLine ? TextWordBreak : TextSingleLine;
    const IntRect m = MeasureText(font, r, text, flags);
    item.CaptionCut = m.right > r.right || (item.MultiLine && m.Height() > r.Height());
  }

  // Comes after the layout on purpose, since the same text may need new rectangles after a change
  // of font or alignment.
  if (text == item.Caption) return false;
  item.Caption = text;
  DrawItem(item);
  Flush(false);
  return true;
}

void Skin::DressItem(SkinItem& item, const QString& text, int alignment, const SkinFont& normal, const SkinFont& hot,
                     const SkinFont& pressed, const SkinFont& disabled, bool disabledItem, bool multiLine,
                     bool autoSize, const IntRect& textRect) {
  bool changed = false;
  // An empty textRect means keep the present caption rectangle.
  if (textRect.Width() > 0 && textRect.Height() > 0 && !(textRect == item.CaptionRect)) {
    item.CaptionRect = textRect;
    changed = true;
  }
  if (item.MultiLine != multiLine) {
    item.MultiLine = multiLine;
    changed = true;
  }
  if (item.Alignment != alignment) {
    item.Alignment = alignment;
    changed = true;
  }
  const SkinFont* fonts[4] = {&normal, &hot, &pressed, &disabled};
  for (int i = 0; i < 4; ++i) {
    SkinFont& f = item.Fonts[i];
    if (f.size != fonts[i]->size || f.style != fonts[i]->style) {
      f.size = fonts[i]->size;
      f.style = fonts[i]->style;
      changed = true;
    }
    // Size and style are taken over as given, but KeepColour leaves the colour of that look alone.
    if (fonts[i]->colour != KeepColour && f.colour != fonts[i]->colour) {
      f.colour = fonts[i]->colour;
      changed = true;
    }
  }
  // Equal values mean the item is in the opposite state to the one asked for.
  if (item.IsLive() == disabledItem) {
    item.Enabled = !disabledItem;
    changed = true;
  }
  if (item.AutoSize != autoSize) {
    item.AutoSize = autoSize;
    changed = true;
  }
  // Has to follow the field changes, because SetItemCaption measures with them. It draws by itself
  // when the text is new, so a second draw is made only for other changes, and none when nothing
  // changed.
  if (!SetItemCaption(item, text) && changed) {
    DrawItem(item);
    Flush(false);
  }
}

void Skin::DressItemPlain(const QString& name, const QString& text, int alignment, int size, uint32_t colour,
                          uint8_t style, bool disabledItem, bool multiLine, bool autoSize, const IntRect& textRect) {
  // One font serves all four looks, so the caption does not change with hover, press or disabling.
  const SkinFont f{size, style, colour};
  if (SkinItem* item = FindItem(name))
    DressItem(*item, text, alignment, f, f, f, f, disabledItem, multiLine, autoSize, textRect);
}

void Skin::DressItemThreeColours(const QString& name, const QString& text, int alignment, int size, uint32_t normal,
                                 uint32_t hot, uint32_t pressed, uint8_t style, bool disabledItem, bool multiLine,
                                 bool autoSize, const IntRect& textRect) {
  // The normal colour is passed again as the disabled one.
  DressItemFourColours(name, text, alignment, size, normal, hot, pressed, normal, style, disabledItem, multiLine,
                       autoSize, textRect);
}

void Skin::DressItemFourColours(const QString& name, const QString& text, int alignment, int size, uint32_t normal,
                                uint32_t hot, uint32_t pressed, uint32_t disabled, uint8_t style, bool disabledItem,
                                bool multiLine, bool autoSize, const IntRect& textRect) {
  if (SkinItem* item = FindItem(name))
    DressItemFourColoursAt(*item, text, alignment, size, normal, hot, pressed, disabled, style, disabledItem, multiLine,
                           autoSize, textRect);
}

// For callers that already hold the item. The four looks share size and style and differ only in
// colour; passing KeepColour for one of them keeps the colour that look has.
void Skin::DressItemFourColoursAt(SkinItem& item, const QString& text, int alignment, int size, uint32_t normal,
                                  uint32_t hot, uint32_t pressed, uint32_t disabled, uint8_t style, bool disabledItem,
                                  bool multiLine, bool autoSize, const IntRect& textRect) {
  DressItem(item, text, alignment, SkinFont{size, style, normal}, SkinFont{size, style, hot},
            SkinFont{size, style, pressed}, SkinFont{size, style, disabled}, disabledItem, multiLine, autoSize,
            textRect);
}

}  // namespace q905
