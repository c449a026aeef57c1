// The keyboard view: one colour item per key over the keyboard picture,
// painted from the keyboard's LED frame.

#include "keyboard/KeyMap.h"
#include "keyboard/pages/KeyboardPageSet.h"

namespace q905 {

namespace {
QString Name(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }
// Red goes in the lowest byte: red 0x12, green 0x34, blue 0x56 give 0x563412.
uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) { return red | (green << 8) | (uint32_t(blue) << 16); }
}  // namespace

KeyboardViewSkin::KeyboardViewSkin(std::unique_ptr<q905::Skin> skin) : skin_(std::move(skin)) {
  for (int k = 0; k < KeyNameCount; ++k) keys_[size_t(k)] = skin_->FindItem(Name(KeyNameTable()[size_t(k)]));
  for (int led = 0; led < StatusLedCount; ++led)
    statusLeds_[size_t(led)] = skin_->FindItem(Name(StatusLedItems()[size_t(led)]));
}

void KeyboardViewSkin::PaintKey(int keyName, uint8_t red, uint8_t green, uint8_t blue, int opacity) {
  if (keyName < 0 || keyName >= KeyNameCount || !keys_[size_t(keyName)]) return;
  SkinItem& item = *keys_[size_t(keyName)];
  const uint32_t colour = Rgb(red, green, blue);
  if (item.Colour == colour && item.Opacity == opacity) return;
  item.Colour = colour;
  item.Opacity = opacity;
  skin_->DrawItem(item);
}

void KeyboardViewSkin::PaintStatusLed(int index, uint8_t red, uint8_t green, uint8_t blue, int opacity) {
  if (index < 0 || index >= StatusLedCount) return;
  SkinItem* item = statusLeds_[size_t(index)];
  if (!item) return;
  const uint32_t colour = Rgb(red, green, blue);
  if (item->Colour == colour && item->Opacity == opacity) return;
  item->Colour = colour;
  item->Opacity = opacity;
  skin_->DrawItem(*item);
}

// Shows what the single-item methods have drawn since the last flush.
void KeyboardViewSkin::Redraw() { skin_->Flush(false); }

void KeyboardViewSkin::ClearKeyMarks() {
  // Item by item, one flush at the end: the view has many keys.
  for (SkinItem* key : keys_) {
    if (!key || !key->Checked) continue;
    key->Checked = false;
    skin_->DrawItem(*key);
  }
  skin_->Flush(false);
}

void KeyboardViewSkin::SetKeysEnabled(bool enabled) {
  for (SkinItem* key : keys_) {
    if (!key || key->Enabled == enabled) continue;
    key->Enabled = enabled;
    skin_->DrawItem(*key);
  }
  skin_->Flush(false);
}

void KeyboardViewSkin::SetKeyEnabled(int keyName, bool enabled) {
  if (keyName < 0 || keyName >= KeyNameCount || !keys_[size_t(keyName)]) return;
  SkinItem& key = *keys_[size_t(keyName)];
  if (key.Enabled == enabled) return;
  key.Enabled = enabled;
  skin_->DrawItem(key);
}

void KeyboardViewSkin::SetKeyMarked(int keyName, bool marked) {
  if (keyName < 0 || keyName >= KeyNameCount || !keys_[size_t(keyName)]) return;
  SkinItem& key = *keys_[size_t(keyName)];
  if (key.Checked == marked) return;
  key.Checked = marked;
  skin_->DrawItem(key);
}

}  // namespace q905
