// The key combination, fire and selection pages of the macro window.
#include "macro/window/MacroPages.h"

#include "macro/AssignmentDialogs.h"
#include "macro/DescribeAssignment.h"
#include "macro/RecordSettings.h"
#include "macro/window/MacroWindow.h"
#include "skin/SkinItems.h"
#include "text/Texts.h"

#include <algorithm>
#include <array>

namespace q905 {

namespace {

namespace shortcut = skin_items::shortcut;
// The mouse and keyboard fire skins name their items alike.
namespace fire = skin_items::fire_button;
namespace select = skin_items::select_macro;
// The selection skins of other sets may lack the entry, which then stays hidden.
constexpr QLatin1StringView SelectRepeatEntry = skin_items::macro_manager::EditTimes;

// Indexed by the button number 0 to 2, which also serves as the tag in the choice list.
constexpr TextId ButtonTexts[] = {TextId::LbClick, TextId::RbClick, TextId::MbClick};
// The order Ctrl, Shift, Alt, Win is shared with ModifierBytes and with the flags in Show. They
// are matched by index, so a change in one must be made in all three.
constexpr std::array<QLatin1StringView, 4> Modifiers = {shortcut::Ctrl, shortcut::Shift, shortcut::Alt, shortcut::Win};
constexpr std::array<QLatin1StringView, 3> RepeatRadios = {select::RepeatTimes, select::RepeatAlways,
                                                           select::RepeatBreak};

// The pointers lead into the given header, so writing through them changes that record. They are
// fetched anew for each use and not kept.
std::array<uint8_t*, 4> ModifierBytes(MacroHeader& h) {
  return {&h.comboCtrl, &h.comboShift, &h.comboAlt, &h.comboWin};
}

}  // namespace

// Mode 0: modifiers and one key, captured from the keyboard.
class MacroKeyCombinationPage : public MacroPage {
 public:
  // A ticked modifier goes into the working header at once, as 1 or 0. That is what lets
  // ChooseNone bring the ticks back later.
  explicit MacroKeyCombinationPage(MacroWindow& window) : MacroPage(window) {
    for (size_t i = 0; i < Modifiers.size(); ++i)
      On(Modifiers[i],
         [this, i](SkinItem& item) { *ModifierBytes(window_.store_.Working().header)[i] = item.Checked; });
    On(shortcut::None, [this](SkinItem& item) { ChooseNone(item.Checked); });
  }

  void Build(const QString&) override {
    q905::Skin& s = *window_.skin_;
    window_.Caption(shortcut::None, TextId::NoneChoice);
    s.MakeCheckItem(shortcut::None, -1, false);
    for (QLatin1StringView item : Modifiers) {
      SkinItem* button = s.FindItem(item);
      // Modifiers the skin already defines as check items are left alone, and those it lacks are
      // skipped.
      if (button && button->Kind != KindCheck) s.MakeCheckItem(item, -1, false);
    }
    window_.Caption(shortcut::CaptionSingleKey, TextId::SingleKey);
    s.SetItemCaption(shortcut::SingleKey, QString());
    window_.keyEdit_->clear();
    // The read-only capture field lies on the key's item. Its text comes from Show or from the
    // window's OnHookKey.
    window_.Place(shortcut::SingleKey, window_.keyEdit_);
  }

  void Show() override {
    const MacroRecord& working = window_.store_.Working();
    const KeyCombinationChoice choice = ReadKeyCombination(working);
    // A record without events has no key to show. The field then stays as Build cleared it and
    // keyWord_ keeps the 0 set when the window was opened.
    if (working.image.eventCount != 0) {
      const QString name = ProgramKeyName(EventKeyUsage(choice.keyWord));
      window_.keyEdit_->setText(name);
      // A key without a name counts as no key, so that Ok cannot build with a key the field does
      // not show.
      window_.keyWord_ = name.isEmpty() ? 0 : choice.keyWord;
    }
    q905::Skin& s = *window_.skin_;
    s.SetItemChecked(shortcut::None, choice.none);
    const bool flags[] = {choice.ctrl, choice.shift, choice.alt, choice.win};
    for (size_t i = 0; i < Modifiers.size(); ++i) {
      // With "None" chosen the modifiers are both disabled and unticked, whatever the record holds
      // for them.
      s.SetItemEnabled(Modifiers[i], !choice.none);
      s.SetItemChecked(Modifiers[i], !choice.none && flags[i]);
    }
  }

  // The ticks are read from the skin and the key from keyWord_, which follows the last captured
  // key. A false result makes the window close as if it had been cancelled.
  bool Ok() override {
    q905::Skin& s = *window_.skin_;
    KeyCombinationChoice choice;
    choice.none = s.IsItemChecked(shortcut::None);
    choice.ctrl = s.IsItemChecked(shortcut::Ctrl);
    choice.shift = s.IsItemChecked(shortcut::Shift);
    choice.alt = s.IsItemChecked(shortcut::Alt);
    choice.win = s.IsItemChecked(shortcut::Win);
    choice.keyWord = window_.keyWord_;
    return BuildKeyCombination(window_.store_.Working(), choice);
  }

 private:
  // "None" leaves the modifiers out; unticked, they come back as the record has them.
  void ChooseNone(bool none) {
    // Only comboNone is written here, the four modifier bytes stay. With Ctrl and Alt stored as 1,
    // ticking "None" clears and disables all four boxes, and unticking it shows Ctrl and Alt
    // again. A byte counts as ticked only when it is exactly 1.
    MacroHeader& h = window_.store_.Working().header;
    h.comboNone = none;
    const std::array<uint8_t*, 4> bytes = ModifierBytes(h);
    for (size_t i = 0; i < Modifiers.size(); ++i) {
      window_.skin_->SetItemEnabled(Modifiers[i], !none);
      window_.skin_->SetItemChecked(Modifiers[i], !none && *bytes[i] == 1);
    }
  }
};

// Modes 1 and 2: a mouse button or a captured key, fired at a speed a number of times.
class MacroFirePage : public MacroPage {
 public:
  // The two fire skins use the item fire::Btn differently: with the mouse it opens the list of
  // buttons, with the keyboard it is the place of the capture field. Only the mouse page therefore
  // handles a click on it.
  MacroFirePage(MacroWindow& window, bool mouse) : MacroPage(window), mouse_(mouse) {
    if (mouse_) On(fire::Btn, [this](SkinItem& item) { window_.PopupChoices(item); });
  }

  void Build(const QString&) override {
    window_.Caption(fire::ButtonCaption, TextId::ButtonCaption);
    window_.Caption(fire::SpeedCaption, TextId::SpeedCaption);
    window_.Caption(fire::TimesCaption, TextId::FrequencyCaption);
    window_.Caption(fire::SpeedHintCaption, TextId::SpeedHint);
    window_.Caption(fire::TimesHintCaption, TextId::TimesHint);
    // These items are left without captions because the window's entries are placed over them. On
    // the mouse page Show writes the button's name on fire::Btn.
    for (QLatin1StringView item : {fire::Btn, fire::Speed, fire::Times}) window_.skin_->SetItemCaption(item, QString());
    window_.Place(fire::Speed, window_.speedEdit_);
    window_.Place(fire::Times, window_.repeatEdit_);
    if (!mouse_) {
      window_.keyEdit_->clear();
      window_.Place(fire::Btn, window_.keyEdit_);
    }
  }

  void Show() override {
    const MacroRecord& working = window_.store_.Working();
    window_.speedEdit_->setText(QString::number(ReadFireSpeed(working)));
    window_.repeatEdit_->setText(QString::number(ReadFireRepeat(working)));
    if (mouse_) {
      // The value indexes ButtonTexts directly, so ReadFireButton has to return 0 to 2.
      button_ = ReadFireButton(working);
      window_.skin_->SetItemCaption(fire::Btn, GetText(ButtonTexts[button_]));
    } else {
      // A word of 0 means no key and is not looked up. As on the key combination page, a key
      // without a name is dropped.
      const uint16_t word = ReadFireKey(working);
      const QString name = word ? ProgramKeyName(EventKeyUsage(word)) : QString();
      window_.keyEdit_->setText(name);
      window_.keyWord_ = name.isEmpty() ? 0 : word;
    }
  }

  // A mouse fire always has a button, so it reports success. The keyboard fire passes on whatever
  // BuildKeyboardFire answers.
  bool Ok() override {
    MacroRecord& working = window_.store_.Working();
    const QString speed = window_.speedEdit_->text(), repeat = window_.repeatEdit_->text();
    if (!mouse_) return BuildKeyboardFire(working, window_.keyWord_, speed, repeat);
    BuildMouseFire(working, button_, speed, repeat);
    return true;
  }

  void FillChoices(const AddChoice& add) override {
    // The keyboard page adds nothing, so its choice list stays empty.
    if (!mouse_) return;
    for (int i = 0; i < 3; ++i) add(GetText(ButtonTexts[i]), i);
  }

  void Choose(int tag) override {
    if (!mouse_) return;
    // Keeps the index inside ButtonTexts: a tag of 5 becomes 2, and -1 becomes 0.
    button_ = std::clamp(tag, 0, 2);
    window_.skin_->SetItemCaption(fire::Btn, GetText(ButtonTexts[button_]));
  }

 private:
  bool mouse_;
  // Index into ButtonTexts, and the button Ok builds with. Show replaces it with the record's
  // button.
  int button_ = 0;
};

// Mode 4: one of the stored macros and how it repeats.
class MacroSelectPage : public MacroPage {
 public:
  // The place of a radio in RepeatRadios is itself the repeat mode handed to ChooseRepeatMode, so
  // the order of that array carries meaning. The choice goes into the working header at the click,
  // not at Ok.
  explicit MacroSelectPage(MacroWindow& window) : MacroPage(window) {
    On(select::MacroSelect, [this](SkinItem& item) { window_.PopupChoices(item); });
    for (size_t i = 0; i < RepeatRadios.size(); ++i)
      On(RepeatRadios[i],
         [this, i](SkinItem&) { ChooseRepeatMode(window_.store_.Working().header, static_cast<int>(i)); });
  }

  void Build(const QString&) override {
    window_.skin_->MakeCheckGroup({RepeatRadios.begin(), RepeatRadios.end()}, 1);
    window_.CaptionManagerItems();
    window_.Place(SelectRepeatEntry, window_.repeatEdit_);
    window_.skin_->SetItemCaption(SelectRepeatEntry, QString());
  }

  void Show() override { window_.ShowMacroSettings(); }

  // Builds from the event rows of the loaded macro and the text of the repeat entry. The repeat
  // mode is already in the header by then.
  bool Ok() override {
    return window_.store_.BuildMacroImage(window_.editing_.Rows().Words(), window_.repeatEdit_->text());
  }

  void FillChoices(const AddChoice& add) override { window_.FillMacroChoices(add); }
  // Tags here are slots of the store, as FillMacroChoices numbers them. ChooseMacro ignores one
  // that is out of range.
  void Choose(int tag) override { window_.ChooseMacro(tag); }
};

// The default takes mode 4 and would take any unknown number too. OpenMacroWindow has already
// turned away modes outside 0 to 4.
std::unique_ptr<MacroPage> MakeMacroPage(int mode, MacroWindow& window) {
  switch (mode) {
    case DialogKeyCombination: return std::make_unique<MacroKeyCombinationPage>(window);
    case DialogMouseFire: return std::make_unique<MacroFirePage>(window, true);
    case DialogKeyboardFire: return std::make_unique<MacroFirePage>(window, false);
    case DialogMacroManagement: return MakeMacroManagerPage(window);
    default: return std::make_unique<MacroSelectPage>(window);
  }
}

}  // namespace q905
