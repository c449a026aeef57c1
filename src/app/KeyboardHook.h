#pragma once
// The keyboard hook of the macro recorder: an application-wide filter on
// the key events the window system delivers to the program's windows. Each
// press and release of a key the key name tables know is handed to the
// target as virtual key, set-1 scan code, hook flags and time; when the
// target takes it, no widget sees the event.
//
// Only window-system deliveries count (events whose receiver is a window);
// key events the program sends to its own widgets are not keystrokes. The
// shortcut check a press gets first is answered from the same decision, so
// a taken key triggers no shortcut and the target hears it once. X reports
// auto-repeat as release and press pairs; the target gets the repeated
// presses only, as it would from the keyboard.

#include <cstdint>
#include <functional>

namespace q905 {

struct HookKeyEvent {
  int virtualKey = 0;
  int scanCode = 0;
  int flags = 0;      // HookFlagExtended, HookFlagUp
  int variant = 0;    // KeyVariantPlain, KeyVariantExtended or KeyVariantMultimedia
  uint32_t time = 0;  // the event's time stamp in ms
};

// True takes (swallows) the event.
using HookKeyTarget = std::function<bool(const HookKeyEvent&)>;

// The recorder's entry; an empty target takes nothing.
void SetKeyboardHookTarget(HookKeyTarget target);
// On: installs the filter on the application unless it is installed. Off:
// removes it. False when on was asked without an application object.
bool SetKeyboardHook(bool on);
bool IsKeyboardHookOn();

// The virtual-key code of a key by its scan code and variant (keypad keys
// give their numeric-pad codes, the modifiers their left and right codes);
// 0 when no virtual key has it.
int VirtualKeyFromScanCode(int scanCode, int variant);

}  // namespace q905
