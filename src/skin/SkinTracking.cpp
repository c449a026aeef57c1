// The tracking step: mouse events to part flags, item states and events.

#include "skin/Compose.h"
#include "skin/Skin.h"
#include "skin/SkinShell.h"

#include <algorithm>

namespace q905 {
namespace {

IntPoint Centre(const IntRect& r) { return {r.left + r.Width() / 2, r.top + r.Height() / 2}; }

}  // namespace

// Right and bottom edges are exclusive. On a slanted item both side edges are shifted for the row
// of p, after a cheap test against the widest extent. A point in LinkRect counts only when LinkHit
// is set and the linked item, if there is one, contains the point as well.
bool Skin::HitTest(const SkinItem& item, const IntRect& r, IntPoint p) const {
  if (r.IsEmpty()) return false;
  if (item.LeftSlant != 0 || item.RightSlant != 0) {
    if (p.y < r.top || p.y >= r.bottom) return false;
    if (p.x < std::min(r.left, r.left + item.LeftSlant) || p.x >= std::max(r.right, r.right + item.RightSlant))
      return false;
    const int left = r.left + SlantShift(r.bottom, p.y, item.LeftSlant, r.Height());
    const int right = r.right + SlantShift(r.bottom, p.y, item.RightSlant, r.Height());
    return left <= p.x && p.x < right;
  }
  if (r.Contains(p.x, p.y)) return true;
  if (item.LinkHit && !item.LinkRect.IsEmpty() && item.LinkRect.Contains(p.x, p.y))
    return !item.LinkedItem || item.LinkedItem->MainPart.rect.Contains(p.x, p.y);
  return false;
}

// Updates one part's flags for the pointer and returns whether the item needs drawing. A click is
// only recorded in clicked; HandleMouse and ClickFires consume it later.
bool Skin::TrackPart(SkinItem& item, SkinPart& part, IntPoint p, bool down, bool foreground) {
  const bool press = down && foreground;
  const bool isThumb = item.Kind == KindSlider && &part == &item.ThumbPart;
  // A dragged thumb follows the pointer.
  if (isThumb && item.CapturedPart == &part && part.captured && item.Visible && item.IsLive()) {
    IntRect& thumb = part.rect;
    const IntRect& track = item.TrackPart.rect;
    if (item.SliderUsesThumb) {
      if (item.SliderVertical) {
        const int h = thumb.Height();
        // The thumb is centred on the pointer and kept inside the track. With a track of 0 to 100,
        // a thumb of 10 and the pointer at 98, 93 is cut to 90. The inner max keeps the upper
        // bound from falling below the lower one when the thumb is longer than the track.
        int top = std::clamp(p.y - h / 2, track.top, std::max(track.top, track.bottom - h));
        thumb.top = top;
        thumb.bottom = top + h;
      } else {
        const int w = thumb.Width();
        int left = std::clamp(p.x - w / 2, track.left, std::max(track.left, track.right - w));
        thumb.left = left;
        thumb.right = left + w;
      }
      item.ThumbOrigin = {thumb.left, thumb.top};
    } else {
      // Without a thumb picture the part's rectangle stays as it is and only the origin follows
      // the pointer, up to the last pixel inside the track.
      item.ThumbOrigin = {std::clamp(p.x, track.left, std::max(track.left, track.right - 1)),
                          std::clamp(p.y, track.top, std::max(track.top, track.bottom - 1))};
    }
    if (SliderPositionFromPoint(item, p) != item.SliderPosition) part.clicked = true;
    // Capturing the main part keeps the item as CapturedItem, and its clicked flag makes
    // HandleMouse call ClickFires during the drag, but only when the position differs. Returning
    // here skips the hit test, so the pointer may leave the item.
    if (press) {
      item.MainPart.captured = true;
      item.MainPart.clicked = part.clicked;
      return true;
    }
  }
  // While one sub-part holds the capture its siblings ignore the mouse; the main part is still
  // tracked.
  if (item.CapturedPart && &part != &item.MainPart && &part != item.CapturedPart) return false;
  if (item.Kind == KindSlider && item.Visible && item.CapturedPart == &item.ThumbPart) {
    if (press) {
      item.MainPart.captured = true;
      item.MainPart.clicked = true;
      return true;
    }
    // A release always lands on the part.
    p = Centre(part.rect);
  }

  bool result = false;
  // An item that isn't live can still become hot if its caption is cut, which lets SettleHint show
  // the full text. Pressing it is ruled out further down.
  if (foreground && item.Visible && (item.IsLive() || item.CaptionCut) && HitTest(item, part.rect, p)) {
    if (!part.hot) {
      part.hot = true;
      result = true;
    }
    if (part.pressed) {
      if (!down && part.captured) {
        part.captured = false;
        part.pressed = false;
        part.clicked = true;
        result = true;
      }
    } else if (down && item.IsLive()) {
      part.pressed = true;
      part.captured = true;
      result = true;
    }
  } else {
    // Leaving drops hot and pressed but keeps captured while the button is held, so coming back
    // presses the part again. A release outside ends the capture without a click.
    if (part.pressed || part.hot) {
      part.pressed = false;
      part.hot = false;
      result = true;
    }
    if (!press) part.captured = false;
  }

  if (&part != &item.MainPart) {
    if (item.CapturedPart == &part && !part.captured)
      item.CapturedPart = nullptr;
    else if (!item.CapturedPart && part.captured)
      item.CapturedPart = &part;
  }
  return result;
}

// The main part goes first, because a dragged thumb then overwrites the main part's clicked flag
// with its own.
bool Skin::TrackItem(SkinItem& item, IntPoint p, bool down, bool foreground) {
  bool result = TrackPart(item, item.MainPart, p, down, foreground);
  if (item.Kind == KindSpin) {
    result |= TrackPart(item, item.SpinValuePart, p, down, foreground);
    result |= TrackPart(item, item.SpinUpPart, p, down, foreground);
    result |= TrackPart(item, item.SpinDownPart, p, down, foreground);
  } else if (item.Kind == KindSlider) {
    if (TrackPart(item, item.ThumbPart, p, down, foreground)) {
      // The thumb lies over the track, so once it has reacted the track is told that the pointer
      // is gone. If the thumb holds the capture, this call returns at once and leaves the track's
      // flags alone.
      TrackPart(item, item.TrackPart, p, false, false);
      result = true;
    } else {
      result |= TrackPart(item, item.TrackPart, p, down, foreground);
    }
  }
  item.Changed = result;
  return result;
}

// Applies a click to the item's value and returns whether its event is to fire. A click that
// changes nothing, such as one on a checked group member or a spin arrow at its limit, fires none.
bool Skin::ClickFires(SkinItem& item, IntPoint p, bool down, bool foreground) {
  switch (item.Kind) {
    case KindButton:
    case KindSwatch:
    case KindColour: return true;
    case KindCheck:
      if (item.Group < 0) {
        SetItemChecked(item, !item.Checked);
        return true;
      }
      if (item.Checked) return false;
      SetItemChecked(item, true);
      return true;
    case KindSpin: {
      const bool value = item.SpinValuePart.clicked, up = item.SpinUpPart.clicked, dn = item.SpinDownPart.clicked;
      // The flags are copied and cleared before any return, so no click is left over for the next
      // call.
      item.SpinValuePart.clicked = item.SpinUpPart.clicked = item.SpinDownPart.clicked = false;
      item.SpinValueClicked = false;
      if (value) {
        item.SpinValueClicked = true;
        return true;
      }
      if (up) {
        // Widened to 64 bits so that the step can't overflow at the largest int. The empty text
        // passed below blanks the caption of a spin that doesn't show its number.
        if (int64_t(item.SpinValue) + 1 > item.SpinMax) return false;
        SetSpinValue(item, item.SpinValue + 1, {});
        return true;
      }
      if (dn) {
        if (int64_t(item.SpinValue) - 1 < item.SpinMin) return false;
        SetSpinValue(item, item.SpinValue - 1, {});
        return true;
      }
      return false;
    }
    case KindSlider: {
      const bool thumb = item.ThumbPart.clicked, track = item.TrackPart.clicked;
      item.ThumbPart.clicked = item.TrackPart.clicked = false;
      if (!thumb && !track) return false;
      const int position = SliderPositionFromPoint(item, p);
      const bool changed = position != item.SliderPosition;
      if (changed) SetSliderPositionOf(item, position);
      // SetSliderPositionOf leaves a captured thumb under the pointer. On release the thumb moves
      // to the exact place of its position, even if the position didn't change.
      if (thumb && !(down && foreground)) LayoutThumb(item);
      return changed;
    }
    default: return false;
  }
}

void Skin::HandleMouse(int x, int y, bool down, bool foreground) {
  const IntPoint p{x, y};
  // Once a release has fired an event, a call with the button down counts as up until a call with
  // the button up has come in between.
  if (!down)
    FiredThisPress = false;
  else if (FiredThisPress)
    down = false;
  const bool press = down && foreground;

  if (Dragging) {
    if (!press) {
      Dragging = false;
      if (BandSelection) BandPass(true);
    } else if (BandSelection) {
      BandPass(false);
    } else if (auto cursor = host_->CursorPosition()) {
      // The drag is measured in screen coordinates, because x and y are relative to a surface that
      // moves with the owner. DragOrigin advances with each step here, whereas in a band selection
      // it stays put as the band's fixed corner.
      if (!(*cursor == DragOrigin) && DragEnabled) {
        IntRect g = host_->OwnerGeometry();
        const int dx = cursor->x - DragOrigin.x, dy = cursor->y - DragOrigin.y;
        host_->SetOwnerGeometry({g.left + dx, g.top + dy, g.right + dx, g.bottom + dy});
        GetSkinShell().PostWindowMoved(host_->OwnerObject());
      }
      DragOrigin = *cursor;
    }
    return;
  }

  bool changed = false;
  // A captured item gets the mouse alone until its main part lets go.
  if (CapturedItem) {
    SkinItem& item = *CapturedItem;
    if (TrackItem(item, p, down, foreground)) {
      changed = true;
      SetCursorFor(&item);
      DrawItem(item);
    }
    if (!item.MainPart.captured) CapturedItem = nullptr;
  } else {
    // Items the pointer has left are drawn and their hint cancelled in this first pass. The second
    // pass can then show the hint of the item entered, as SettleHint opens none while another is
    // showing.
    for (auto& item : Items) {
      if (TrackItem(*item, p, down, foreground)) {
        changed = true;
        if (!item->MainPart.hot) {
          item->Changed = false;
          DrawItem(*item);
          if (GetSkinShell().BalloonHintShowing()) GetSkinShell().CancelBalloonHint();
        }
      }
      if (!CapturedItem && item->MainPart.captured) CapturedItem = item.get();
    }
    for (auto& item : Items) {
      if (!item->Changed) continue;
      item->Changed = false;
      DrawItem(*item);
      SettleHint(*item);
    }
    SetCursorFor(nullptr);
    // A press that no item took starts a window drag or a band selection.
    if (DragEnabled && press && !CapturedItem) {
      if (auto cursor = host_->CursorPosition()) DragOrigin = *cursor;
      Dragging = true;
    }
  }
  Flush(false);

  // The handler may destroy the skin. This copy of the pointer outlives it and tells whether
  // members may still be touched after FireEvent.
  const std::shared_ptr<bool> alive = alive_;
  for (size_t i = 0; i < Items.size(); ++i) {
    SkinItem& item = *Items[i];
    if (!item.MainPart.clicked) continue;
    item.MainPart.clicked = false;
    changed = true;
    if (!item.IsLive() || !ClickFires(item, p, down, foreground)) continue;
    DrawItem(item);
    if (!OnItemEvent) continue;
    if (!press) FiredThisPress = !down;
    // Such an item is disarmed, and drawn so, while its handler runs.
    if (item.Once) {
      item.Armed = false;
      DrawItem(item);
      Flush(false);
    }
    FireEvent(&item);
    if (!*alive) return;
    if (item.Once) {
      item.Armed = true;
      DrawItem(item);
      Flush(false);
    }
  }
  Flush(false);
  if (changed) StartHoverWatchdog();
}

// A given item decides alone, by being hot or pressed. With null, any live visible item with a
// flag set on its main part gives the hand.
void Skin::SetCursorFor(const SkinItem* item) {
  bool hand = false;
  if (item) {
    hand = item->Visible && item->IsLive() && (item->MainPart.hot || item->MainPart.pressed);
  } else {
    for (const auto& i : Items)
      if (i->Visible && i->IsLive() && i->MainPart.AnyFlag()) {
        hand = true;
        break;
      }
  }
  host_->SetHandCursor(hand);
}

void Skin::SettleHint(SkinItem& item) {
  SkinShell& shell = GetSkinShell();
  const SkinPart& m = item.MainPart;
  if (m.hot && !m.pressed && !m.captured && !m.clicked && (item.HintEnabled || (item.HintWhenCut && item.CaptionCut))) {
    // A hint that is due only because the caption is cut shows the caption itself.
    const QString text = (!item.HintEnabled || item.HintIsCaption) ? item.Caption : item.HintText;
    if (!text.isEmpty() && !shell.BalloonHintShowing()) {
      const IntPoint surface = host_->SurfacePosition();
      const int x = surface.x + m.rect.left + m.rect.Width() / 2;
      int y = surface.y + m.rect.top;
      bool below = false;
      // An item whose top lies in the upper eighth of the screen gets its hint below: on a screen
      // 1080 high, that is above 135.
      if (host_->OwnerGeometry().top + y < host_->ScreenSize().y / 8) {
        y = surface.y + m.rect.bottom;
        below = true;
      }
      shell.ShowBalloonHint(host_->OwnerObject(), x, y, text, below);
      return;
    }
  }
  // Reached also when a hint is already up, which is then taken down.
  if (shell.BalloonHintShowing()) shell.CancelBalloonHint();
}

// Marks the items between DragOrigin and the cursor: as a preview while dragging, for good when
// final is set.
void Skin::BandPass(bool final) {
  if (!BandAllowed || !host_->HasSurface()) return;
  auto cursor = host_->CursorPosition();
  if (!cursor) return;
  const IntPoint origin = host_->SurfaceScreenOrigin();
  const int ax = DragOrigin.x - origin.x, ay = DragOrigin.y - origin.y;
  const int bx = cursor->x - origin.x, by = cursor->y - origin.y;
  IntRect band{std::max(std::min(ax, bx), 1), std::max(std::min(ay, by), 1),
               std::min(std::max(ax, bx), Composition.Width() - 1),
               std::min(std::max(ay, by), Composition.Height() - 1)};
  const bool ctrl = host_->CtrlDown();

  for (auto& item : Items) {
    if (!item->IsLive()) continue;
    const IntRect& m = item->MainPart.rect;
    const int halfW = m.Width() / 2, halfH = m.Height() / 2;
    // An item counts as covered when its centre lies within the band on both axes. For one from 10
    // to 30 the centre is 20, so a band starting at 20 covers it and one starting at 21 doesn't.
    const bool notCovered =
        (m.left < band.left && m.left + halfW < band.left) || (band.right < m.right && band.right < m.right - halfW) ||
        (m.top < band.top && m.top + halfH < band.top) || (band.bottom < m.bottom && band.bottom < m.bottom - halfH);
    bool covered = !notCovered;
    if (final) {
      // A point outside the items with the button up clears the flags the preview set.
      TrackItem(*item, {-1, -1}, false, true);
      if (covered)
        item->Checked = ctrl ? !item->Checked : true;
      else if (!ctrl)
        item->Checked = false;
      DrawItem(*item);
      continue;
    }
    // Checked is changed only for this draw and then restored. A covered item is tracked at its
    // own corner so that it looks hot; with Ctrl, a covered checked item is shown unchecked and
    // not hot, as the toggle will leave it.
    const bool saved = item->Checked;
    if (item->Checked && covered) {
      item->Checked = false;
      if (ctrl) covered = false;
    }
    const IntPoint p = covered ? IntPoint{m.left, m.top} : IntPoint{-1, -1};
    if (TrackItem(*item, p, false, true)) DrawItem(*item);
    item->Checked = saved;
  }
  for (auto& item : Items) item->Changed = false;
  Flush(true);
  if (final) {
    // Null stands for the whole selection. The event comes last because its handler may destroy
    // the skin.
    if (OnItemEvent) FireEvent(nullptr);
  } else {
    host_->DrawBandOutline(band);
  }
}

// Each change restarts the 100 ms period. The timer finds a pointer that has left even if no
// further mouse event reports it.
void Skin::StartHoverWatchdog() {
  hoverTimer_.Stop();
  hoverTimer_.SetInterval(100);
  hoverTimer_.Start();
}

void Skin::HoverTick() {
  if (!host_->HasSurface() || !host_->HasOwner()) {
    hoverTimer_.Stop();
    return;
  }
  // A held button may mean a drag beyond the surface, so nothing is reset until it is released.
  if (host_->LeftButtonDown() || !host_->CursorPosition()) return;
  if (!host_->PointerOverSurface() || !host_->IsForeground()) {
    // Ending a band selection here calls the owner, which may destroy the skin.
    const std::shared_ptr<bool> alive = alive_;
    ResetHover();
    if (*alive) hoverTimer_.Stop();
  }
}

}  // namespace q905
