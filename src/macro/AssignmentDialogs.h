#pragma once
// What the key-combination, mouse-button fire and keyboard fire dialogs
// read from a key's record and write back on "Ok", apart from the window.

#include "macro/MacroRecord.h"

#include <QString>

#include <cstdint>

namespace q905 {

enum FireButton { FireLeft = 0, FireRight = 1, FireMiddle = 2 };

struct KeyCombinationChoice {
  bool none = false;
  bool ctrl = false, shift = false, alt = false, win = false;
  uint16_t keyWord = 0;  // the captured key's press word; 0 for none
};

// The choice a record holds, for showing it.
KeyCombinationChoice ReadKeyCombination(const MacroRecord& record);
// Five events (four modifiers, the key) and repeat 0; false, with the record
// untouched, when neither a key nor a modifier is chosen.
bool BuildKeyCombination(MacroRecord& record, const KeyCombinationChoice& choice);

// Shown values of the fire dialogs: 0 without events.
int ReadFireButton(const MacroRecord& record);
int ReadFireSpeed(const MacroRecord& record);
int ReadFireRepeat(const MacroRecord& record);
uint16_t ReadFireKey(const MacroRecord& record);

// Down, delay, up, delay; the texts are the speed and repeat entries.
void BuildMouseFire(MacroRecord& record, int button, const QString& speed, const QString& repeat);
// False without a key.
bool BuildKeyboardFire(MacroRecord& record, uint16_t keyWord, const QString& speed, const QString& repeat);

// A numeric entry's value kept in minimum..maximum; an empty or invalid
// text counts as one below the minimum.
int ClampEntry(const QString& text, int minimum, int maximum);

}  // namespace q905
