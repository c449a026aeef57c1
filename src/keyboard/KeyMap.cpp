/*
 * Holds the key map and LED frame as read from the keyboard and translates between key names,
 * matrix places, key positions and macro keys. SetInfo must come first, because the place,
 * position and LED calculations use its dimensions. A lookup starts from the name's index, reads
 * its map entry and derives the rest from that byte; names or entries that lead nowhere give 0, -1
 * or no value.
 */
#include "keyboard/KeyMap.h"

#include <algorithm>

namespace q905 {

namespace {

// The order is fixed by the keyboard's map: the name at index n belongs to byte n of the map.
// Inserting or moving a name would shift the meaning of those after it.
constexpr std::array<std::string_view, KeyNameCount> Names = {
    "KEY_ESC",
    "KEY_F1",
    "KEY_F2",
    "KEY_F3",
    "KEY_F4",
    "KEY_F5",
    "KEY_F6",
    "KEY_F7",
    "KEY_F8",
    "KEY_F9",
    "KEY_F10",
    "KEY_F11",
    "KEY_F12",
    "KEY_PRINTSCREEN",
    "KEY_SCROLLLOCK",
    "KEY_PAUSEBREAK",
    "KEY_GRAVE_ACCENT",
    "KEY_1",
    "KEY_2",
    "KEY_3",
    "KEY_4",
    "KEY_5",
    "KEY_6",
    "KEY_7",
    "KEY_8",
    "KEY_9",
    "KEY_0",
    "KEY_DASH",
    "KEY_EQU",
    "KEY_BACKSPACE",
    "KEY_INSERT",
    "KEY_HOME",
    "KEY_PAGEUP",
    "KEY_NUMLOCK",
    "KEY_NDIV",
    "KEY_NMUL",
    "KEY_NSUB",
    "KEY_TAB",
    "KEY_Q",
    "KEY_W",
    "KEY_E",
    "KEY_R",
    "KEY_T",
    "KEY_Y",
    "KEY_U",
    "KEY_I",
    "KEY_O",
    "KEY_P",
    "KEY_LBRACKETS",
    "KEY_RBRACKETS",
    "KEY_BACK_OBLIQUELINE",
    "KEY_DELETE",
    "KEY_END",
    "KEY_PAGEDOWN",
    "KEY_N7",
    "KEY_N8",
    "KEY_N9",
    "KEY_NADD",
    "KEY_CAPSLOCK",
    "KEY_A",
    "KEY_S",
    "KEY_D",
    "KEY_F",
    "KEY_G",
    "KEY_H",
    "KEY_J",
    "KEY_K",
    "KEY_L",
    "KEY_SEMICOLON",
    "KEY_QUOTATION_MARK",
    "KEY_ENTER",
    "KEY_N4",
    "KEY_N5",
    "KEY_N6",
    "KEY_LSHIFT",
    "KEY_Z",
    "KEY_X",
    "KEY_C",
    "KEY_V",
    "KEY_B",
    "KEY_N",
    "KEY_M",
    "KEY_COMMA",
    "KEY_DOT",
    "KEY_OBLIQUELINE",
    "KEY_RSHIFT",
    "KEY_UP",
    "KEY_N1",
    "KEY_N2",
    "KEY_N3",
    "KEY_NENTER",
    "KEY_LCTRL",
    "KEY_LWIN",
    "KEY_LALT",
    "KEY_SPACE",
    "KEY_RALT",
    "KEY_FN",
    "KEY_APP",
    "KEY_RWIN",
    "KEY_RCTRL",
    "KEY_LEFT",
    "KEY_DOWN",
    "KEY_RIGHT",
    "KEY_N0",
    "KEY_NDOT",
    "KEY_NONUS_BACK_OBLIQUELINE",
    "KEY_BACK_OBLIQUELINE1",
    "KEY_WIN_LOCK",
    "KEY_KEY_LOCK",
    "KEY_MUTE",
    "KEY_BACK_NONUS_PRIME",
    "KEY_K56",
    "KEY_G1",
    "KEY_G2",
    "KEY_G3",
    "KEY_G4",
    "KEY_G5",
    "KEY_G6",
    "KEY_G7",
    "KEY_G8",
    "KEY_G9",
    "KEY_G10",
    "KEY_SCROLL_FUNC",
    "KEY_PREV_TRACK",
    "KEY_PLAY_PAUSE",
    "KEY_NEXT_TRACK",
};

constexpr std::array<std::string_view, StatusLedCount> LedItems = {
    "STATE_LED_NUM_LOCK", "STATE_LED_CAPS_LOCK", "STATE_LED_SCROLL_LOCK", "STATE_LED_WIN_LOCK", "STATE_LED_BTL",
};

}  // namespace

const std::array<std::string_view, KeyNameCount>& KeyNameTable() { return Names; }

int KeyNameIndex(std::string_view name) {
  const auto it = std::find(Names.begin(), Names.end(), name);
  return it == Names.end() ? -1 : int(it - Names.begin());
}

const std::array<std::string_view, StatusLedCount>& StatusLedItems() { return LedItems; }

void KeyMapState::Clear() { *this = KeyMapState{}; }

// Reads bytes 2 to 5, so the buffer needs at least six. Clamping keeps later offsets inside the
// fixed arrays: a reported 255 columns becomes 8. The dimensions are stored even when the result
// is false.
bool KeyMapState::SetInfo(const uint8_t* info) {
  columns_ = std::min<int>(info[2], MaxMatrixColumns);
  rows_ = std::min<int>(info[3], MaxMatrixRows);
  extraColumns_ = std::min<int>(info[4], MaxExtraColumns);
  extraRows_ = std::min<int>(info[5], MaxExtraRows);
  return columns_ > 0 && rows_ > 0 && extraColumns_ > 0 && extraRows_ > 0;
}

// An index outside the name table reads as 0, the same as a key absent from the map, so callers
// need no range check.
uint8_t KeyMapState::Entry(int keyName) const {
  return keyName >= 0 && keyName < KeyNameCount ? map_[size_t(keyName)] : 0;
}

std::optional<MatrixPlace> KeyMapState::Place(int keyName) const {
  const uint8_t entry = Entry(keyName);
  if (entry == 0 || entry == 255) return std::nullopt;
  // Entries count from 1. Entry 22 is place 21, which is row 2, column 5.
  const int place = entry - 1;
  // The map always has eight columns per row, whatever the matrix uses.
  const MatrixPlace result{place / 8, place % 8};
  // With 7 columns in use, entry 8 (row 0, column 7) lies outside the matrix and is refused.
  if (result.row >= rows_ || result.column >= columns_) return std::nullopt;
  return result;
}

std::optional<int> KeyMapState::AssignablePosition(int keyName) const {
  const auto place = Place(keyName);
  if (!place) return std::nullopt;
  const uint8_t entry = Entry(keyName);
  if (entry >= FirstInertEntry && entry <= LastInertEntry) return std::nullopt;
  // Positions are packed by the columns in use, not by eight: entry 22 is position 21 with 8
  // columns but 19 with 7.
  const int position = columns_ * place->row + place->column;
  if (position >= KeyPositionCount) return std::nullopt;
  return position;
}

// Compares the raw entry only, so unlike Place it doesn't ask whether the key lies within the
// matrix. Entry 9 is macro key 4.
int KeyMapState::MacroKeyOf(int keyName) const {
  const uint8_t entry = Entry(keyName);
  if (entry == 0) return -1;
  const auto it = std::find(MacroKeyEntries.begin(), MacroKeyEntries.end(), entry);
  return it == MacroKeyEntries.end() ? -1 : int(it - MacroKeyEntries.begin());
}

int KeyMapState::KeyNameOfMacroKey(int macroKey) const {
  if (macroKey < 0 || macroKey >= int(MacroKeyEntries.size())) return -1;
  // If several names carry the same entry, the one with the lowest index is returned.
  for (int name = 0; name < KeyNameCount; ++name)
    if (map_[size_t(name)] == MacroKeyEntries[size_t(macroKey)]) return name;
  return -1;
}

// Within a plane, the bytes run down each column. With 6 rows and 8 columns a plane is 48 bytes,
// and row 2, column 5 is offset 2 + 6 x 5 = 32, so the colour is in bytes 32, 80 and 128. The
// place isn't checked here; it should come from Place.
std::array<uint8_t, 3> KeyMapState::LedColour(const MatrixPlace& place) const {
  const size_t plane = size_t(rows_) * size_t(columns_);
  const size_t offset = size_t(place.row) + size_t(rows_) * size_t(place.column);
  return {led_[offset], led_[plane + offset], led_[2 * plane + offset]};
}

uint8_t KeyMapState::StatusLed(int index) const {
  if (index < 0 || index >= StatusLedCount) return 0;
  // The status bytes follow the three planes directly: in a 6 by 8 matrix they start at 144, so
  // index 1 is byte 145.
  return led_[size_t(columns_) * size_t(rows_) * 3 + size_t(index)];
}

}  // namespace q905
