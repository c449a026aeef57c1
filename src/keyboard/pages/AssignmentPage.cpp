// The key assignment page: the actions of the macro keys G1 to G6, other
// keys' custom usages, and the game mode with its options.

#include "keyboard/pages/KeyboardPageSet.h"

#include "device/KeyboardLimits.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyActionCaption.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/KeyMap.h"
#include "macro/DescribeAssignment.h"
#include "skin/SkinItems.h"
#include "text/Texts.h"

namespace q905 {

namespace {

namespace items = skin_items::q905_assignment;
constexpr uint32_t White = 0xFFFFFF, Grey = 0x808080, LightGrey = 0xC0C0C0, DarkGrey = 0x4B4B4B;
constexpr int Left = -1, Centre = 0;

// This table and the two below are indexed by macro key, 0 for G1 to 5 for G6, and must keep the
// same order.
constexpr QLatin1StringView MacroButtons[MacroKeyCount] = {items::MacroButton1, items::MacroButton2,
                                                           items::MacroButton3, items::MacroButton4,
                                                           items::MacroButton5, items::MacroButton6};
constexpr QLatin1StringView MacroExtRects[MacroKeyCount] = {items::MacroExtRect1, items::MacroExtRect2,
                                                            items::MacroExtRect3, items::MacroExtRect4,
                                                            items::MacroExtRect5, items::MacroExtRect6};
constexpr QLatin1StringView MacroLabels[MacroKeyCount] = {items::MacroLabel1, items::MacroLabel2, items::MacroLabel3,
                                                          items::MacroLabel4, items::MacroLabel5, items::MacroLabel6};
QString MacroButton(int k) { return MacroButtons[size_t(k)]; }

struct OptionItem {
  QLatin1StringView name;
  TextId text;
  int bit;  // -1: always checked, never changed
};
// The bits are positions in the GameOptions header byte. The table drives dressing, captions,
// display and clicks alike, so a new option needs only a row here and its skin item.
constexpr OptionItem Options[] = {
    {items::GModeOptionDisAltTab, TextId::DisableAltTab, 1},
    {items::GModeOptionDisAltF4, TextId::DisableAltF4, 2},
    {items::GModeOptionDisShiftTab, TextId::DisableShiftTab, 0},
    {items::GModeOptionDisWin, TextId::DisableWindowsKeyMenu, -1},
    {items::GModeOptionSwapWasd, TextId::ExchangeWasdArrows, 6},
};
}  // namespace

// Sets up the page once after its skin is created. What depends on the profile is left to the
// refresh methods.
void KeyboardPageSet::PrepareAssignment(q905::Skin& s) {
  for (int k = 0; k < MacroKeyCount; ++k) {
    s.LinkItems(MacroButton(k), MacroExtRects[size_t(k)], true, true, false);
    s.DressItemFourColours(MacroButton(k), QString(), Centre, 10, Grey, LightGrey, White, DarkGrey, StyleBold, false,
                           false, false, {});
    s.DressItemPlain(MacroLabels[size_t(k)], QStringLiteral("G%1").arg(k + 1), Centre, 12, White, StyleBold, false,
                     false, false, {});
  }
  for (QLatin1StringView name : {items::MacroButtonCaption, items::GModeFunctionCaption})
    s.DressItemPlain(QString(name), QString(), Left, 12, White, 0, false, false, false, {});
  for (QLatin1StringView name : {items::GModeOnCaption, items::GModeOffCaption})
    s.DressItemPlain(QString(name), QString(), Left, 10, Grey, 0, false, false, false, {});
  s.MakeCheckGroup({items::GModeOn, items::GModeOff}, 1);
  for (const OptionItem& option : Options) {
    s.MakeCheckItem(QString(option.name), -1, false);
    s.DressItemPlain(QString(option.name), QString(), Left, 10, Grey, 0, false, false, false, {});
  }
  // The items were dressed with empty captions above, so the texts have to be set last.
  CaptionAssignment(s);
}

// Sets the texts that depend on the language alone, which lets RefreshTexts call it again later.
// The macro buttons are left out because RefreshKeyCaptions writes theirs from the assignments.
void KeyboardPageSet::CaptionAssignment(q905::Skin& s) {
  s.SetItemCaption(items::MacroButtonCaption, GetText(TextId::KeySettingTitle));
  s.SetItemCaption(items::GModeFunctionCaption, GetText(TextId::GModeFunction));
  s.SetItemCaption(items::GModeOnCaption, GetText(TextId::On));
  s.SetItemCaption(items::GModeOffCaption, GetText(TextId::Off));
  s.SetItemCaption(items::GModeOn, GetText(TextId::On));
  s.SetItemCaption(items::GModeOff, GetText(TextId::Off));
  for (const OptionItem& option : Options) s.SetItemCaption(QString(option.name), GetText(option.text));
}

void KeyboardPageSet::RefreshGameMode() {
  q905::Skin* s = pages_[AssignmentPage];
  const ProfileRecord* record = Current();
  if (!s || !record) return;
  // Any value but 0 counts as on, although a click stores just 0 or 1.
  const bool on = record->header.settings[header_byte::GameMode] != 0;
  s->SetItemChecked(on ? items::GModeOn : items::GModeOff, true);
}

// Shows the option bits of the current profile. With 0x42, bits 1 and 6 are set, so the Alt+Tab
// and the WASD items are checked, and the Windows key item is checked as ever. The negative bit is
// tested first, so it never reaches the shift.
void KeyboardPageSet::RefreshGameOptions() {
  q905::Skin* s = pages_[AssignmentPage];
  const ProfileRecord* record = Current();
  if (!s || !record) return;
  const uint8_t options = record->header.settings[header_byte::GameOptions];
  for (const OptionItem& option : Options)
    s->SetItemChecked(QString(option.name), option.bit < 0 || (options >> option.bit) & 1);
}

// Brings the marks, hints and macro button captions in line with the profile, for one key or, with
// a negative name, for all. While another page is active it does nothing; PageShown calls it when
// this page comes up. A name past the last key leaves the range empty.
void KeyboardPageSet::RefreshKeyCaptions(int keyName) {
  q905::Skin* s = pages_[AssignmentPage];
  if (!s || !IsActive(AssignmentPage)) return;
  const KeyMapState& map = device_.KeyMap();
  const bool presetCaption = device_.Info().presetKeyCaption;
  const int first = keyName < 0 ? 0 : keyName;
  const int last = keyName < 0 ? KeyNameCount - 1 : std::min(keyName, KeyNameCount - 1);
  for (int j = first; j <= last; ++j) {
    const auto position = map.AssignablePosition(j);
    if (!position) {
      if (view_) view_->SetKeyEnabled(j, false);
      continue;
    }
    // Negative for a key that is no macro key; such a key can have a custom usage but no action of
    // its own.
    const int k = map.MacroKeyOf(j);
    KeyActionCaption caption;
    if (k >= 0) caption = DescribeKeyAction(model_, k, -1, presetCaption);
    // These three codes don't count as an action worth marking, so the key's custom usage gets a
    // chance below. Any other code wins over a custom usage.
    bool special = caption.code != -1 && caption.code != 77 && caption.code != 292;
    if (!special) {
      if (const uint16_t usage = model_.UserKeyUsage(*position)) {
        caption.text = GetUserUsageName(usage);
        // A usage that the menu doesn't know has no name; the key then stays unmarked and its hint
        // empty.
        if (!caption.text.isEmpty()) {
          caption.text = GetText(TextId::CustomKeys) + QStringLiteral(": ") + caption.text;
          special = true;
        }
      }
    }
    if (view_) {
      view_->SetKeyMarked(j, special);
      view_->Skin().SetItemHint(QString::fromLatin1(KeyNameTable()[size_t(j)].data()), caption.text, true, false);
    }
    if (k >= 0) s->SetItemCaption(MacroButton(k), caption.text);
  }
  // One redraw after the loop covers all the keys changed in it.
  if (view_) view_->Redraw();
}

// Opens the menu for a key that can be assigned. menuKey_ holds the key while the menu call runs,
// so MenuKey can report it, and goes back to -1 afterwards.
void KeyboardPageSet::OpenAssignmentMenu(int keyName, q905::Skin& skin, const SkinItem* item) {
  if (!device_.KeyMap().AssignablePosition(keyName)) return;
  menuKey_ = keyName;
  // A local copy, because this page set may be destroyed while the menu is open; neither the
  // callback nor the line after the call may touch a member before asking it.
  const std::weak_ptr<bool> alive = alive_;
  services_.PopupAssignmentMenu(&skin, item, device_, [this, alive, keyName](const AssignmentChoice& choice) {
    if (!alive.expired() && *alive.lock()) ApplyMenuChoice(choice, keyName);
  });
  if (!alive.expired() && *alive.lock()) menuKey_ = -1;
}

// Stores a choice as either a custom usage or a key action, so that one doesn't hide the other,
// then refreshes just this key.
void KeyboardPageSet::ApplyMenuChoice(const AssignmentChoice& choice, int keyName) {
  const KeyMapState& map = device_.KeyMap();
  // Looked up again rather than passed in, so the choice is applied by the key map as it is now.
  const auto position = map.AssignablePosition(keyName);
  if (!position) return;
  const int k = map.MacroKeyOf(keyName);
  // This kind marks a choice that carries a usage. On a macro key the old action is also replaced
  // by the disabled one, as it would otherwise remain beside the usage.
  if (choice.image.kind == 0xFF) {
    model_.SetUserKeyUsage(*position, -1, GetAssignmentUsage(&choice.image));
    if (k >= 0)
      if (const auto off = AssignmentTemplate("KeyDisabled")) services_.EditKeyAssignment("", k, *off);
  } else if (services_.EditKeyAssignment(choice.itemName.c_str(), k, choice.image)) {
    // The custom usage is cleared only once the edit has succeeded, so a refused or cancelled edit
    // leaves it in place.
    model_.SetUserKeyUsage(*position, -1, 0);
  }
  RefreshKeyCaptions(keyName);
}

// Finds the clicked item by name, first among the macro buttons, then the game mode pair, then the
// options. Settings are written to the record before LiveChange is called, so the device finds the
// new value there.
void KeyboardPageSet::OnAssignmentItem(q905::Skin& skin, SkinItem* item) {
  ProfileRecord* record = Current();
  if (!record) return;
  uint8_t* h = record->header.settings;
  const QString& name = item->Name;
  for (int k = 0; k < MacroKeyCount; ++k) {
    if (name != MacroButton(k)) continue;
    const int keyName = device_.KeyMap().KeyNameOfMacroKey(k);
    // A macro key without a key name in the current map opens no menu.
    if (keyName >= 0) OpenAssignmentMenu(keyName, skin, item);
    return;
  }
  if (name == items::GModeOn || name == items::GModeOff) {
    h[header_byte::GameMode] = name == items::GModeOn ? 1 : 0;
    device_.LiveChange(0, false, false);
    return;
  }
  for (const OptionItem& option : Options) {
    if (name != QString(option.name)) continue;
    // This option can't be switched off: the check is put back and the record stays untouched.
    if (option.bit < 0) {
      skin.SetItemChecked(*item, true);
      return;
    }
    const uint8_t bit = uint8_t(1u << option.bit);
    // The item's check already shows the result of the click, so the bit follows it and the others
    // are kept. For bit 2 the mask is 0x04: 0x42 becomes 0x46 when checked, and 0x46 becomes 0x42
    // when unchecked.
    h[header_byte::GameOptions] =
        item->Checked ? h[header_byte::GameOptions] | bit : h[header_byte::GameOptions] & ~bit;
    device_.LiveChange(0, false, false);
    return;
  }
}

// Handles a click on the keyboard view by the active page: marking keys on the lighting page, the
// menu on the assignment page, nothing on the performance page.
void KeyboardPageSet::OnKeyClick(SkinItem* item) {
  const int keyName = KeyNameIndex(item->Name.toStdString());
  if (keyName < 0 || !view_) return;
  if (device_.Selection.activePage == LightingPage) {
    const ProfileRecord* record = Current();
    if (!record || record->header.settings[header_byte::UserMode] == 0) return;
    // With Ctrl a click flips the mark of one key and keeps the others; without it all marks go.
    if (services_.CtrlDown()) {
      view_->SetKeyMarked(keyName, !item->Checked);
      view_->Redraw();
    } else {
      view_->ClearKeyMarks();
      device_.LiveChange(1, false, false);
    }
  } else if (device_.Selection.activePage == AssignmentPage) {
    OpenAssignmentMenu(keyName, view_->Skin(), item);
  }
}

}  // namespace q905
