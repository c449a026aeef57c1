/*
 * Keeps a skin's items and the composition they are drawn into, and passes the result to its host.
 * Most setters take one path: find the item by name, return if it is unknown or nothing changes,
 * set the field, call DrawItem, then let Flush show the areas gathered in changed_. The items can
 * exist before the pictures do; until realized_ is set, Flush shows nothing. Item events leave
 * through FireEvent, whose callback may destroy the skin.
 */
#include "skin/Skin.h"

#include "skin/MaskShape.h"
#include "skin/SkinShell.h"

namespace q905 {

std::unique_ptr<Skin> Skin::Create(const QString& skinsFolder, const QString& skinFile, std::unique_ptr<SkinHost> host,
                                   SkinEventCallback onItemEvent, int left, int top, SkinPictures pictures) {
  // The colour key shapes the window from the composition, so such a skin needs it at once.
  const bool later = pictures == SkinPictures::WhenShown;
  auto def = LoadSkinDefinition(skinsFolder, skinFile, later ? SkinFilePictures::ItemColours : SkinFilePictures::All);
  if (!def) return nullptr;
  auto skin = std::make_unique<Skin>(Token{});
  // Without a host a plain SkinHost stands in, so host_ is never null and the other methods call
  // it untested.
  skin->host_ = host ? std::move(host) : std::make_unique<SkinHost>();
  skin->skinsFolder_ = skinsFolder;
  skin->skinFile_ = skinFile;
  skin->normalPath_ = def->normalPath;
  skin->width_ = def->normal.Width();
  skin->height_ = def->normal.Height();
  // The first load asked only for the item colours, while the key needs the pictures, so the
  // definition is read again in full. That read can fail although the first succeeded, hence the
  // second test.
  if (later && def->transparentColour) {
    def = LoadSkinDefinition(skinsFolder, skinFile);
    if (!def) return nullptr;
  }
  skin->realized_ = !later || def->transparentColour;
  if (skin->realized_) {
    skin->NormalPicture = std::move(def->normal);
    skin->OverPicture = std::move(def->over);
    skin->DownPicture = std::move(def->down);
    skin->DisablePicture = std::move(def->disable);
    skin->HidePicture = std::move(def->hide);
    skin->ColorMaskPicture = std::move(def->colorMask);
  }
  skin->ArrowPictures = std::move(def->arrows);
  skin->ArrowKeyColours = def->arrowKeyColours;
  skin->Items = std::move(def->items);
  skin->MaskPath = def->maskPath;
  skin->TransparentColour = def->transparentColour;
  skin->OnItemEvent = std::move(onItemEvent);
  // Items are drawn over a copy, which leaves NormalPicture as it was loaded.
  if (skin->realized_) skin->Composition = skin->NormalPicture;
  skin->FontFamily = GetSkinShell().MainFontName();
  // The timers keep the object's bare address, which stays the same when the unique_ptr is handed
  // to the caller.
  Skin* self = skin.get();
  skin->hoverTimer_.SetOnTimer([self] { self->HoverTick(); });
  skin->preparedTimer_.SetOnTimer([self] { self->DropPrepared(); });

  SkinHost& h = *skin->host_;
  h.SetSurfaceGeometry(left, top, skin->width_, skin->height_);
  if (skin->TransparentColour) h.SetOwnerShape(skin->ColourKeyRegion());
  skin->Flush(true);
  return skin;
}

// The flag behind alive_ is lowered first; then the hover timer stops, because its callback holds
// a bare pointer to this skin.
Skin::~Skin() {
  *alive_ = false;
  hoverTimer_.Stop();
}

// The match is case-sensitive and the first of several equal names wins. Items keeps ownership of
// the result.
SkinItem* Skin::FindItem(const QString& name) const {
  for (const auto& item : Items)
    if (item->Name == name) return item.get();
  return nullptr;
}

// Works on the composition as it is now, so drawn items count as well as the Normal picture.
std::optional<QRegion> Skin::ColourKeyRegion() const {
  if (!TransparentColour) return std::nullopt;
  return RegionFromRuns(KeyedRuns(Composition, *TransparentColour));
}

void Skin::PlaceWindow(const IntRect& rect, bool centre, uint32_t shapeColour) {
  if (!host_->HasOwner()) return;
  // A rect without area leaves the window where it is; the shape below is still applied.
  if (host_->HasSurface() && rect.Width() > 0 && rect.Height() > 0) {
    const int w = width_, h = height_;
    int x = rect.left, y = rect.top;
    if (centre) {
      x += (rect.Width() - w) / 2;
      y += (rect.Height() - h) / 2;
    }
    const IntPoint screen = host_->ScreenSize();
    // Right and bottom are fitted before left and top, so a window larger than the screen ends
    // with its top-left corner visible: 1000 wide on a screen of 800 gives x = -200, then 0.
    if (x + w > screen.x) x = screen.x - w;
    if (y + h > screen.y) y = screen.y - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    host_->SetOwnerGeometry({x, y, x + w, y + h});
  }
  if (auto region = WindowShape(shapeColour)) host_->SetOwnerShape(region);
}

// With both a mask and a key, a pixel stays only if both keep it. An unreadable mask leaves the
// key's region alone, and nullopt means there is no shape to set.
std::optional<QRegion> Skin::WindowShape(uint32_t shapeColour) const {
  std::optional<QRegion> region;
  if (!MaskPath.isEmpty()) region = RegionFromMaskFile(MaskPath, shapeColour);
  // Colour-keyed pixels are cut out as well, so they are see-through and let clicks through.
  if (auto keyed = ColourKeyRegion()) region = region ? region->intersected(*keyed) : *keyed;
  return region;
}

void Skin::BringToFront() { host_->RaiseSurface(); }

void Skin::SetFont(const QString& face, int charset, bool refresh) {
  bool changed = false;
  if (!face.isEmpty() && face != FontFamily) {
    FontFamily = face;
    changed = true;
  }
  if (charset != FontCharset) {
    FontCharset = charset;
    changed = true;
  }
  // With refresh off the new font is stored but nothing is redrawn, and a later call with the same
  // values sees no change and does not redraw either. Such a caller has to use RefreshCaptions.
  if (refresh && changed) RefreshCaptions({}, true);
}

// An empty name means all items. An unknown name returns before the forced Flush, so nothing is
// shown again.
void Skin::RefreshCaptions(const QString& name, bool relayout) {
  auto refresh = [&](SkinItem& item) {
    if (relayout && item.AutoSize) SetItemCaption(item, item.Caption);
    DrawItem(item);
  };
  if (name.isEmpty()) {
    for (auto& item : Items) refresh(*item);
  } else if (SkinItem* item = FindItem(name)) {
    refresh(*item);
  } else {
    return;
  }
  Flush(true);
}

void Skin::Flush(bool force) {
  if (!force && !Dirty) return;
  if (host_->HasSurface() && realized_) {
    // Dirty without a recorded area was set by hand: show everything.
    if (force || changed_.empty())
      host_->ShowComposition(Composition);
    else
      host_->ShowCompositionPart(Composition, changed_);
  }
  // The record is dropped even when there was no surface or no picture to show. An unforced Flush
  // afterwards does nothing, so a first showing has to be forced.
  changed_.clear();
  Dirty = false;
}

void Skin::SetItemEnabled(const QString& name, bool enabled) {
  SkinItem* item = FindItem(name);
  if (!item || item->Enabled == enabled) return;
  item->Enabled = enabled;
  DrawItem(*item);
  Flush(false);
}

void Skin::SetItemsEnabled(const QStringList& names, bool enabled) {
  for (const QString& n : names) SetItemEnabled(n, enabled);
}

void Skin::SetItemVisible(const QString& name, bool visible) {
  SkinItem* item = FindItem(name);
  if (!item || item->Visible == visible) return;
  item->Visible = visible;
  // An item that already draws while hidden needs only the common DrawItem below.
  if (!visible && !item->DrawWhenHidden) {
    // Drawn once in the hidden look, which wipes it.
    item->DrawWhenHidden = true;
    DrawItem(*item);
    item->DrawWhenHidden = false;
  }
  DrawItem(*item);
  Flush(false);
}

void Skin::SetItemsVisible(const QStringList& names, bool visible) {
  for (const QString& n : names) SetItemVisible(n, visible);
}

void Skin::SetDrawWhenHidden(const QString& name, bool on) {
  if (SkinItem* item = FindItem(name)) item->DrawWhenHidden = on;
}

void Skin::SetItemChecked(SkinItem& item, bool checked) {
  if (item.Checked != checked) {
    item.Checked = checked;
    DrawItem(item);
  }
  // Only ticking unticks the rest of the group: unticking one item must not
  // clear a group whose ticked item was just shown.
  if (checked && item.Group >= 0) {
    // This runs even when the item was already ticked, so a group with several ticked items is
    // left with this one.
    for (auto& other : Items) {
      if (other.get() == &item || other->Group != item.Group || !other->Checked) continue;
      other->Checked = false;
      DrawItem(*other);
    }
  }
  // One Flush for the tick and the unticks, so they reach the window together.
  Flush(false);
}

void Skin::SetItemChecked(const QString& name, bool checked) {
  if (SkinItem* item = FindItem(name)) SetItemChecked(*item, checked);
}

// Asks IsLive instead of reading Enabled, so the answer need not equal the value last given to
// SetItemEnabled. An unknown name gives false.
bool Skin::IsItemEnabled(const QString& name) const {
  const SkinItem* item = FindItem(name);
  return item && item->IsLive();
}

bool Skin::IsItemChecked(const QString& name) const {
  const SkinItem* item = FindItem(name);
  return item && item->Checked;
}

// Like the other Make methods, this only sets fields; nothing is redrawn until the item is next
// drawn.
void Skin::MakeCheckItem(const QString& name, int group, bool noHoverLook) {
  if (SkinItem* item = FindItem(name)) {
    item->Kind = KindCheck;
    item->Group = group;
    item->NoHoverLook = noHoverLook;
  }
}

void Skin::MakeCheckGroup(const QStringList& names, int group) {
  for (const QString& n : names) MakeCheckItem(n, group, false);
}

void Skin::MakeSwatchItem(const QString& name, bool tintWhite) {
  if (SkinItem* item = FindItem(name)) {
    item->Kind = KindSwatch;
    item->TintWhite = tintWhite;
  }
}

void Skin::MakeColourItem(const QString& name, int opacity) {
  if (SkinItem* item = FindItem(name)) {
    item->Kind = KindColour;
    item->Opacity = std::clamp(opacity, 0, 255);
  }
}

void Skin::SetItemColour(const QString& name, uint32_t colour, int opacity, bool show) {
  SkinItem* item = FindItem(name);
  if (!item) return;
  // Only a colour item can skip the redraw, and only if it is not showing the spectrum, which
  // setting a colour turns off.
  if (item->Kind == KindColour && item->Colour == colour && item->Opacity == opacity && !item->Spectrum) return;
  item->Colour = colour;
  item->Spectrum = false;
  item->Opacity = opacity;
  DrawItem(*item);
  // With show off the drawing waits in the composition, so several changes can share one later
  // Flush.
  if (show) Flush(false);
}

void Skin::SetItemSpectrum(const QString& name, bool on) {
  SkinItem* item = FindItem(name);
  if (!item || item->Spectrum == on) return;
  item->Spectrum = on;
  DrawItem(*item);
  Flush(false);
}

void Skin::SetItemTextColour(const QString& name, uint32_t colour, bool redraw) {
  SkinItem* item = FindItem(name);
  if (!item) return;
  for (auto& font : item->Fonts) font.colour = colour;
  if (redraw) {
    DrawItem(*item);
    Flush(false);
  }
}

void Skin::SetItemHint(const QString& name, const QString& text, bool enabled, bool useCaptionWhenEmpty) {
  SkinItem* item = FindItem(name);
  if (!item) return;
  if (item->HintText != text) item->HintText = text;
  item->HintEnabled = enabled;
  // The caption stands in only while there is no text: a later call with text clears this again.
  item->HintIsCaption = useCaptionWhenEmpty && text.isEmpty();
}

void Skin::LinkItems(const QString& name, const QString& linkedName, bool linkedVisible, bool linkHit,
                     bool linkedCheckedLooksNormal) {
  SkinItem* item = FindItem(name);
  SkinItem* linked = FindItem(linkedName);
  if (!item || !linked) return;
  // The rectangle is copied as it is now and does not follow a later move of the linked item.
  // LinkedItem is a bare pointer, good only while Items keeps that item. Nothing is redrawn here.
  item->LinkRect = linked->ItemRect;
  item->LinkName = linkedName;
  item->LinkedItem = linked;
  item->LinkHit = linkHit;
  linked->CheckedLooksNormal = linkedCheckedLooksNormal;
  linked->Visible = linkedVisible;
}

void Skin::FireItem(const QString& name) {
  SkinItem* item = FindItem(name);
  // FireEvent calls the callback untested, so an unset one has to be caught here.
  if (item && OnItemEvent) FireEvent(item);
}

void Skin::FireEvent(SkinItem* item) {
  // A copy, so a callback that destroys the skin does not destroy the
  // function it is running in.
  SkinEventCallback callback = OnItemEvent;
  ItemHandlerScope scope;
  // The skin may be gone when this returns, so no member may be used after it; the scope was built
  // without a reference to the skin.
  callback(*this, item);
}

void Skin::ResetHover() { HandleMouse(0, 0, false, false); }

}  // namespace q905
