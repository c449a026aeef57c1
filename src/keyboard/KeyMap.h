#pragma once
// The keyboard's key map: the 126 key names (the index is the map entry's
// index), the key map information of report 0x10, the key map itself,
// report 0x12 and the LED frame, and the rules that turn a map entry into a
// matrix place, a key position and a macro key.

#include "device/KeyboardLimits.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace q905 {

inline constexpr int KeyNameCount = 126;
inline constexpr int KeyMapReportSize = 256;
inline constexpr int KeyMapInfoSize = 7;
inline constexpr int MaxMatrixColumns = 8;
inline constexpr int MaxMatrixRows = 32;
inline constexpr int MaxExtraColumns = 8;
inline constexpr int MaxExtraRows = 32;
inline constexpr int StatusLedCount = 5;
inline constexpr int MaxLedFrameSize = MaxMatrixColumns * MaxMatrixRows * 3 + StatusLedCount;  // 773

// The key names, also the item names of the keyboard view.
const std::array<std::string_view, KeyNameCount>& KeyNameTable();
// The index of a key name, or -1.
int KeyNameIndex(std::string_view name);
// The items of the five status LEDs, in the order of the frame's status bytes.
const std::array<std::string_view, StatusLedCount>& StatusLedItems();

// The map entries of the six macro keys (macro keys 0..5 in this order), and
// the entries whose keys never take part in assignment.
inline constexpr std::array<uint8_t, MacroKeyCount> MacroKeyEntries = {8, 16, 24, 32, 9, 22};
inline constexpr uint8_t FirstInertEntry = 41;
inline constexpr uint8_t LastInertEntry = 46;

struct MatrixPlace {
  int row = 0;
  int column = 0;
};

class KeyMapState {
 public:
  void Clear();

  // The key map information as read; the limits are applied here. False
  // when a dimension is zero.
  bool SetInfo(const uint8_t* info);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int ExtraColumns() const { return extraColumns_; }
  int ExtraRows() const { return extraRows_; }
  int ExtraSize() const { return extraColumns_ * extraRows_; }
  int LedFrameSize() const { return columns_ * rows_ * 3 + StatusLedCount; }

  std::array<uint8_t, KeyMapReportSize>& Map() { return map_; }
  std::array<uint8_t, MaxExtraColumns * MaxExtraRows>& Extra() { return extra_; }
  std::array<uint8_t, MaxLedFrameSize>& LedFrame() { return led_; }
  const std::array<uint8_t, MaxLedFrameSize>& LedFrame() const { return led_; }

  bool Valid() const { return valid_; }
  void SetValid(bool valid) { valid_ = valid; }

  uint8_t Entry(int keyName) const;
  // The matrix place of a key name when its entry is non-zero and valid.
  std::optional<MatrixPlace> Place(int keyName) const;
  // The key position (columns x row + column) of a key that takes part in
  // assignment: a valid place, a position below KeyPositionCount and not an inert entry.
  std::optional<int> AssignablePosition(int keyName) const;
  // The macro key 0..5 of a key name, or -1.
  int MacroKeyOf(int keyName) const;
  // The key name of macro key 0..5 in this map, or -1.
  int KeyNameOfMacroKey(int macroKey) const;

  // Colour of a place in the LED frame (planes red, green, blue, each rows x
  // columns bytes, a place at row + rows x column).
  std::array<uint8_t, 3> LedColour(const MatrixPlace& place) const;
  uint8_t StatusLed(int index) const;

 private:
  int columns_ = 0;
  int rows_ = 0;
  int extraColumns_ = 0;
  int extraRows_ = 0;
  bool valid_ = false;
  std::array<uint8_t, KeyMapReportSize> map_{};
  std::array<uint8_t, MaxExtraColumns * MaxExtraRows> extra_{};
  std::array<uint8_t, MaxLedFrameSize> led_{};
};

}  // namespace q905
