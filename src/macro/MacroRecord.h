#pragma once
// One macro or key assignment: a 46-byte header that only the computer uses,
// followed by the 254-byte action image that the keyboard stores per key.

#include "macro/Bytes.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace q905 {

inline constexpr int MaxMacroEvents = 125;
inline constexpr int MaxFixedDelayMs = 1000;
inline constexpr int MacroNameUnits = 16;  // 15 characters and a terminator
inline constexpr int MacroNameMaxChars = 15;

// Action kinds (low 7 bits of the kind byte).
enum ActionKind : uint8_t {
  KindMouse = 0,
  KindMouseFire = 2,
  KindKeyCombination = 3,
  KindKeyboardFire = 4,
  KindConsumer = 5,
  KindEditing = 6,
  KindSystem = 7,
  KindMacro = 8,
  KindKeyboardFunction = 9,
  KindUserUsage = 0xFF,  // custom-keys menu entries; never stored in a key record
};

inline constexpr uint8_t KindUntilPressFlag = 0x80;
inline constexpr uint8_t DefaultMacroFunction = 0x07;
inline constexpr uint16_t InertEventWord = 0xC00A;

// Event words.
namespace macro_event {
inline constexpr uint16_t PhaseMask = 0xC000;
inline constexpr uint16_t PhaseDown = 0x0000;
inline constexpr uint16_t PhaseUp = 0x4000;
inline constexpr uint16_t PhaseDelay = 0xC000;
inline constexpr uint16_t SourceMask = 0x3000;
inline constexpr uint16_t SourceKeyboard = 0x0000;
inline constexpr uint16_t SourceConsumer = 0x1000;
inline constexpr uint16_t SourceMouse = 0x2000;
inline constexpr uint16_t ModifierCtrl = 0x0100;
inline constexpr uint16_t ModifierShift = 0x0200;
inline constexpr uint16_t ModifierAlt = 0x0400;
inline constexpr uint16_t ModifierWin = 0x0800;
}  // namespace macro_event

// A key event from a usage code (bit 15 marks a consumer usage).
inline uint16_t MakeKeyEvent(uint16_t usage, bool up) {
  uint16_t word = usage & 0x0FFF;
  if (usage & 0x8000) word |= macro_event::SourceConsumer;
  if (up) word |= macro_event::PhaseUp;
  return word;
}

// A delay event; the delay is limited to 1..16383 ms.
inline uint16_t MakeDelayEvent(int ms) { return uint16_t(macro_event::PhaseDelay | std::clamp(ms, 1, 0x3FFF)); }

// The usage code of a key press or release event; 0 for delays, mouse events
// and the never-produced phase and source.
inline uint16_t EventKeyUsage(uint16_t word) {
  const uint16_t phase = word & macro_event::PhaseMask;
  if (phase != macro_event::PhaseDown && phase != macro_event::PhaseUp) return 0;
  switch (word & macro_event::SourceMask) {
    case macro_event::SourceKeyboard: return word & 0x0FFF;
    case macro_event::SourceConsumer: return uint16_t((word & 0x0FFF) | 0x8000);
    default: return 0;
  }
}

// Plain byte images: value-initialise ({}) to get all bytes zero.
struct ActionImage {
  uint8_t kind;      // kind in bits 6..0, bit 7 repeat until key press
  uint8_t function;  // function code, also the caption's text index
  uint8_t repeat;
  uint8_t eventCount;
  Le16 events[MaxMacroEvents];

  uint8_t Kind() const { return kind & 0x7F; }
  uint16_t Event(int i) const { return events[i].Get(); }
  void SetEvent(int i, uint16_t word) { events[i].Set(word); }
  // The event count limited to the MaxMacroEvents words the image holds.
  int UsedEvents() const { return std::min<int>(eventCount, MaxMacroEvents); }
  // Event count and the used event words compared (kind, function and
  // repeat are not), the way stored macros are matched.
  bool SameEvents(const ActionImage& other) const;
  bool operator==(const ActionImage& other) const;
};

struct MacroHeader {
  Le16 name[MacroNameUnits];
  uint8_t repeatCount;  // used with repeat mode "times", 1..255
  uint8_t recordFlags;  // bit 0 record delays, bit 1 fixed delay, bit 2 record after
  Le32 fixedDelay;      // ms, 1..MaxFixedDelayMs
  uint8_t modeTimes;
  uint8_t modeUntilPress;
  uint8_t modeUntilRelease;
  uint8_t comboNone;
  uint8_t comboCtrl;
  uint8_t comboShift;
  uint8_t comboAlt;
  uint8_t comboWin;
};

struct MacroRecord {
  MacroHeader header;
  ActionImage image;

  // At most 15 units: unit 15 is the terminator even when a file holds another value there.
  QString Name() const { return ReadUtf16Field(header.name, MacroNameMaxChars); }
  // Clears the 32 name bytes and stores at most 15 characters.
  void SetName(const QString& name) { WriteUtf16Field(header.name, MacroNameUnits, MacroNameMaxChars, name); }
  void CopyNameFrom(const MacroRecord& other);
};

static_assert(std::is_trivially_copyable_v<ActionImage> && std::is_standard_layout_v<ActionImage>);
static_assert(sizeof(ActionImage) == 254);
static_assert(offsetof(ActionImage, kind) == 0 && offsetof(ActionImage, function) == 1 &&
              offsetof(ActionImage, repeat) == 2 && offsetof(ActionImage, eventCount) == 3 &&
              offsetof(ActionImage, events) == 4);
static_assert(sizeof(MacroHeader) == 46);
static_assert(offsetof(MacroHeader, name) == 0 && offsetof(MacroHeader, repeatCount) == 32 &&
              offsetof(MacroHeader, recordFlags) == 33 && offsetof(MacroHeader, fixedDelay) == 34 &&
              offsetof(MacroHeader, modeTimes) == 38 && offsetof(MacroHeader, modeUntilPress) == 39 &&
              offsetof(MacroHeader, modeUntilRelease) == 40 && offsetof(MacroHeader, comboNone) == 41 &&
              offsetof(MacroHeader, comboCtrl) == 42 && offsetof(MacroHeader, comboWin) == 45);
static_assert(std::is_trivially_copyable_v<MacroRecord> && std::is_standard_layout_v<MacroRecord>);
static_assert(sizeof(MacroRecord) == 300);
static_assert(offsetof(MacroRecord, image) == 46);
static_assert(offsetof(MacroRecord, image) + offsetof(ActionImage, eventCount) == 49);
static_assert(offsetof(MacroRecord, image) + offsetof(ActionImage, events) == 50);

// Kind 8, function 0x07, repeat 1, no events, first word 0xC00A.
ActionImage DefaultMacroImage();

// Why a record from outside (an export file) holds a value out of its
// field's range, as one line; empty when every field is in range.
QString MacroRecordRangeProblem(const MacroRecord& record);
// All bytes zero, then the header defaults and the default macro image.
void ResetMacroRecord(MacroRecord& record);
MacroRecord MakeDefaultMacroRecord();

}  // namespace q905
