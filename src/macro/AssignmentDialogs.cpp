#include "macro/AssignmentDialogs.h"

#include <algorithm>

namespace q905 {

namespace {

// Indexed by FireButton: left, right, middle.
constexpr uint16_t ButtonBits[] = {0x01, 0x02, 0x04};

// Replaces the low seven bits and keeps the top one: 0x83 with kind 2 becomes 0x82.
void SetKind(ActionImage& image, uint8_t kind) { image.kind = uint8_t((image.kind & 0x80) | kind); }

// Text that is no number and negative numbers give 0. The upper limit keeps a huge entry from
// wrapping when it is narrowed to int.
int EntryNumber(const QString& text) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok);
  return ok ? int(std::clamp<qlonglong>(value, 0, 0xFFFF)) : 0;
}

// The up word is the down word with its two phase bits replaced. Speed and repeat are cut to one
// byte, so an entry of 300 is stored as 255.
void WriteFire(ActionImage& image, uint16_t down, const QString& speed, const QString& repeat) {
  const uint16_t delay = uint16_t(macro_event::PhaseDelay | std::min(EntryNumber(speed), 0xFF));
  const uint16_t up = uint16_t((down & 0x3FFF) | macro_event::PhaseUp);
  image.SetEvent(0, down);
  image.SetEvent(1, delay);
  image.SetEvent(2, up);
  image.SetEvent(3, delay);
  image.eventCount = 4;
  image.repeat = uint8_t(std::min(EntryNumber(repeat), 255));
}

}  // namespace

KeyCombinationChoice ReadKeyCombination(const MacroRecord& record) {
  KeyCombinationChoice choice;
  const MacroHeader& h = record.header;
  choice.none = h.comboNone == 1;
  choice.ctrl = h.comboCtrl == 1;
  choice.shift = h.comboShift == 1;
  choice.alt = h.comboAlt == 1;
  choice.win = h.comboWin == 1;
  choice.keyWord = record.image.eventCount >= 5 ? record.image.Event(4) : 0;
  return choice;
}

bool BuildKeyCombination(MacroRecord& record, const KeyCombinationChoice& choice) {
  MacroHeader& h = record.header;
  bool ctrl = false, shift = false, alt = false, win = false;
  if (!choice.none) {
    ctrl = choice.ctrl, shift = choice.shift, alt = choice.alt, win = choice.win;
    h.comboCtrl = ctrl, h.comboShift = shift, h.comboAlt = alt, h.comboWin = win;
  }
  if (choice.keyWord == 0 && !ctrl && !shift && !alt && !win) return false;
  // With "none" chosen the header's modifier flags keep their old values, while the modifier
  // events below become 0.
  h.comboNone = choice.none;
  ActionImage& image = record.image;
  SetKind(image, KindKeyCombination);
  // An unchosen modifier still takes its slot, as a zero word, so the key stays at event 4 where
  // ReadKeyCombination looks for it.
  image.SetEvent(0, ctrl ? macro_event::ModifierCtrl : 0);
  image.SetEvent(1, shift ? macro_event::ModifierShift : 0);
  image.SetEvent(2, alt ? macro_event::ModifierAlt : 0);
  image.SetEvent(3, win ? macro_event::ModifierWin : 0);
  image.SetEvent(4, choice.keyWord);
  image.eventCount = 5;
  image.repeat = 0;
  return true;
}

// The right button is tested before the middle one; with neither bit set the answer is left.
int ReadFireButton(const MacroRecord& record) {
  if (record.image.eventCount == 0) return FireLeft;
  const uint16_t first = record.image.Event(0);
  if (first & 0x02) return FireRight;
  return (first & 0x04) ? FireMiddle : FireLeft;
}

int ReadFireSpeed(const MacroRecord& record) { return record.image.eventCount < 2 ? 0 : record.image.Event(1) & 0xFF; }

int ReadFireRepeat(const MacroRecord& record) { return record.image.eventCount == 0 ? 0 : record.image.repeat; }

uint16_t ReadFireKey(const MacroRecord& record) { return record.image.eventCount == 0 ? 0 : record.image.Event(0); }

void BuildMouseFire(MacroRecord& record, int button, const QString& speed, const QString& repeat) {
  const uint16_t bit = ButtonBits[std::clamp(button, 0, 2)];
  SetKind(record.image, KindMouseFire);
  WriteFire(record.image, uint16_t(macro_event::SourceMouse | bit), speed, repeat);
}

bool BuildKeyboardFire(MacroRecord& record, uint16_t keyWord, const QString& speed, const QString& repeat) {
  if (keyWord == 0) return false;
  SetKind(record.image, KindKeyboardFire);
  // Clearing the phase bits makes the first event a press, whatever phase the captured word had.
  WriteFire(record.image, uint16_t(keyWord & 0x3FFF), speed, repeat);
  return true;
}

// With limits 10 and 500, "7" and "abc" give 10 and "900" gives 500.
int ClampEntry(const QString& text, int minimum, int maximum) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok);
  if (!ok) return minimum;
  return int(std::clamp<qlonglong>(value, minimum, maximum));
}

}  // namespace q905
