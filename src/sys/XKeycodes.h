#pragma once
// X keycodes (evdev code + 8) of PC keyboards, as key events on X carry
// them, and the set-1 scan codes and variants the key name tables use.

#include <optional>

namespace q905 {

// An X keycode is the kernel's input event code plus this offset.
inline constexpr int XKeycodeOffset = 8;

// Flags of a recorded keystroke, as the macro recorder compares them.
inline constexpr int HookFlagExtended = 0x01;
inline constexpr int HookFlagUp = 0x80;

struct XKeyScanCode {
  int scanCode = 0;
  int variant = 0;  // KeyVariantPlain, KeyVariantExtended or KeyVariantMultimedia
};

// The scan code and variant of an X keycode; nothing for a key the tables
// do not name.
std::optional<XKeyScanCode> ScanCodeFromXKeycode(int xKeycode);

// The X keycode of a scan code (extended: sent with the extended prefix,
// which includes the multimedia keys); 0 when no key has it.
int XKeycodeFromScanCode(int scanCode, bool extended);

struct HookKey {
  int scanCode = 0;
  int hookFlags = 0;  // HookFlagExtended for extended and multimedia keys, HookFlagUp on release
  int variant = 0;
};

// A key event turned into what the recorder gets on every key.
std::optional<HookKey> HookKeyFromXKeycode(int xKeycode, bool pressed);

}  // namespace q905
