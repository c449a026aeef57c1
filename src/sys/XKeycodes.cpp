/*
 * Translates key numbers both ways between X and set-1 scan codes. One list of keys is expanded at
 * compile time into an index by X keycode and two reverse indexes by scan code, so a lookup at run
 * time is a range check and an array read. A key event goes through the forward index for its scan
 * code and variant, and the hook flags are then built from the variant and the press state. Zero
 * marks an empty slot in each index, so a listed key must have a nonzero scan code.
 */
#include "sys/XKeycodes.h"

#include "sys/KeyNames.h"

#include <linux/input-event-codes.h>

#include <array>
#include <cstdint>

namespace q905 {
namespace {

struct KeyScan {
  // Stored without the X offset, so rows can use the kernel's KEY_ names; MakeTables adds the
  // offset.
  uint16_t evdevCode;
  // Not unique by itself: 0x1C is both Enter and keypad Enter, and only the variant tells them
  // apart.
  uint8_t scanCode;
  int variant;
};

constexpr int P = KeyVariantPlain;
constexpr int E = KeyVariantExtended;
constexpr int M = KeyVariantMultimedia;

// Listed by input event code. Where two codes share a scan code the first
// one is what the reverse lookup gives.
constexpr KeyScan Keys[] = {
    {KEY_ESC, 0x01, P},
    {KEY_1, 0x02, P},
    {KEY_2, 0x03, P},
    {KEY_3, 0x04, P},
    {KEY_4, 0x05, P},
    {KEY_5, 0x06, P},
    {KEY_6, 0x07, P},
    {KEY_7, 0x08, P},
    {KEY_8, 0x09, P},
    {KEY_9, 0x0A, P},
    {KEY_0, 0x0B, P},
    {KEY_MINUS, 0x0C, P},
    {KEY_EQUAL, 0x0D, P},
    {KEY_BACKSPACE, 0x0E, P},
    {KEY_TAB, 0x0F, P},
    {KEY_Q, 0x10, P},
    {KEY_W, 0x11, P},
    {KEY_E, 0x12, P},
    {KEY_R, 0x13, P},
    {KEY_T, 0x14, P},
    {KEY_Y, 0x15, P},
    {KEY_U, 0x16, P},
    {KEY_I, 0x17, P},
    {KEY_O, 0x18, P},
    {KEY_P, 0x19, P},
    {KEY_LEFTBRACE, 0x1A, P},
    {KEY_RIGHTBRACE, 0x1B, P},
    {KEY_ENTER, 0x1C, P},
    {KEY_LEFTCTRL, 0x1D, P},
    {KEY_A, 0x1E, P},
    {KEY_S, 0x1F, P},
    {KEY_D, 0x20, P},
    {KEY_F, 0x21, P},
    {KEY_G, 0x22, P},
    {KEY_H, 0x23, P},
    {KEY_J, 0x24, P},
    {KEY_K, 0x25, P},
    {KEY_L, 0x26, P},
    {KEY_SEMICOLON, 0x27, P},
    {KEY_APOSTROPHE, 0x28, P},
    {KEY_GRAVE, 0x29, P},
    {KEY_LEFTSHIFT, 0x2A, P},
    {KEY_BACKSLASH, 0x2B, P},
    {KEY_Z, 0x2C, P},
    {KEY_X, 0x2D, P},
    {KEY_C, 0x2E, P},
    {KEY_V, 0x2F, P},
    {KEY_B, 0x30, P},
    {KEY_N, 0x31, P},
    {KEY_M, 0x32, P},
    {KEY_COMMA, 0x33, P},
    {KEY_DOT, 0x34, P},
    {KEY_SLASH, 0x35, P},
    // The table names the right Shift key only as an extended code.
    {KEY_RIGHTSHIFT, 0x36, E},
    {KEY_KPASTERISK, 0x37, P},
    {KEY_LEFTALT, 0x38, P},
    {KEY_SPACE, 0x39, P},
    {KEY_CAPSLOCK, 0x3A, P},
    {KEY_F1, 0x3B, P},
    {KEY_F2, 0x3C, P},
    {KEY_F3, 0x3D, P},
    {KEY_F4, 0x3E, P},
    {KEY_F5, 0x3F, P},
    {KEY_F6, 0x40, P},
    {KEY_F7, 0x41, P},
    {KEY_F8, 0x42, P},
    {KEY_F9, 0x43, P},
    {KEY_F10, 0x44, P},
    // NumLock and Pause share 0x45: NumLock is the extended one.
    {KEY_NUMLOCK, 0x45, E},
    {KEY_SCROLLLOCK, 0x46, P},
    {KEY_KP7, 0x47, P},
    {KEY_KP8, 0x48, P},
    {KEY_KP9, 0x49, P},
    {KEY_KPMINUS, 0x4A, P},
    {KEY_KP4, 0x4B, P},
    {KEY_KP5, 0x4C, P},
    {KEY_KP6, 0x4D, P},
    {KEY_KPPLUS, 0x4E, P},
    {KEY_KP1, 0x4F, P},
    {KEY_KP2, 0x50, P},
    {KEY_KP3, 0x51, P},
    {KEY_KP0, 0x52, P},
    {KEY_KPDOT, 0x53, P},
    // Japanese keyboards put Hankaku/Zenkaku where the grave key is.
    {KEY_ZENKAKUHANKAKU, 0x29, P},
    {KEY_102ND, 0x56, P},
    {KEY_F11, 0x57, P},
    {KEY_F12, 0x58, P},
    {KEY_RO, 0x73, P},
    {KEY_HENKAN, 0x79, P},
    {KEY_KATAKANAHIRAGANA, 0x70, P},
    {KEY_MUHENKAN, 0x7B, P},
    {KEY_KPENTER, 0x1C, E},
    {KEY_RIGHTCTRL, 0x1D, E},
    {KEY_KPSLASH, 0x35, E},
    {KEY_SYSRQ, 0x37, E},
    {KEY_RIGHTALT, 0x38, E},
    {KEY_HOME, 0x47, E},
    {KEY_UP, 0x48, E},
    {KEY_PAGEUP, 0x49, E},
    {KEY_LEFT, 0x4B, E},
    {KEY_RIGHT, 0x4D, E},
    {KEY_END, 0x4F, E},
    {KEY_DOWN, 0x50, E},
    {KEY_PAGEDOWN, 0x51, E},
    {KEY_INSERT, 0x52, E},
    {KEY_DELETE, 0x53, E},
    {KEY_MUTE, 0x20, M},
    {KEY_VOLUMEDOWN, 0x2E, M},
    {KEY_VOLUMEUP, 0x30, M},
    {KEY_PAUSE, 0x45, P},
    {KEY_HANGEUL, HangulScanCode, E},
    {KEY_HANJA, HanjaScanCode, E},
    {KEY_YEN, 0x7D, P},
    {KEY_LEFTMETA, 0x5B, E},
    {KEY_RIGHTMETA, 0x5C, E},
    {KEY_COMPOSE, 0x5D, E},
    {KEY_STOP, 0x68, M},
    {KEY_CALC, 0x21, M},
    // USB keyboards report "My Computer" as KEY_FILE, PS/2 ones as KEY_COMPUTER.
    {KEY_FILE, 0x6B, M},
    {KEY_MAIL, 0x6C, M},
    {KEY_BOOKMARKS, 0x66, M},
    {KEY_COMPUTER, 0x6B, M},
    {KEY_BACK, 0x6A, M},
    {KEY_FORWARD, 0x69, M},
    {KEY_NEXTSONG, 0x19, M},
    {KEY_PLAYPAUSE, 0x22, M},
    {KEY_PREVIOUSSONG, 0x10, M},
    {KEY_STOPCD, 0x24, M},
    {KEY_CONFIG, 0x6D, M},
    {KEY_HOMEPAGE, 0x32, M},
    {KEY_REFRESH, 0x67, M},
    {KEY_F13, 0x64, P},
    {KEY_F14, 0x65, P},
    {KEY_F15, 0x66, P},
    {KEY_F16, 0x67, P},
    {KEY_F17, 0x68, P},
    {KEY_F18, 0x69, P},
    {KEY_F19, 0x6A, P},
    {KEY_F20, 0x6B, P},
    {KEY_F21, 0x6C, P},
    {KEY_F22, 0x6D, P},
    {KEY_F23, 0x6E, P},
    {KEY_F24, 0x76, P},
    {KEY_SEARCH, 0x65, M},
};

// X keycodes are 8..255.
constexpr int XKeycodeCount = 256;

// All three indexes are filled from the same list, so the two directions cannot drift apart.
struct Tables {
  std::array<XKeyScanCode, XKeycodeCount> byKeycode{};
  std::array<uint8_t, 256> plainToKeycode{};
  // Extended and multimedia keys share this index, because the reverse lookup is told only whether
  // there was a prefix.
  std::array<uint8_t, 256> extendedToKeycode{};
};

// Runs during compilation, where reaching a throw is an error, so a bad row stops the build. As an
// example, KEY_ENTER is 28 and gets keycode 36: byKeycode[36] becomes plain 0x1C and
// plainToKeycode[0x1C] becomes 36.
constexpr Tables MakeTables() {
  Tables t{};
  for (const KeyScan& k : Keys) {
    const int keycode = k.evdevCode + XKeycodeOffset;
    // Keeps the write below inside byKeycode and the cast to uint8_t lossless, since keycode is
    // then at most 255.
    if (keycode >= XKeycodeCount) throw "X keycode out of range";
    // Rejects two rows for one input event code; two rows with the same scan code are allowed.
    if (t.byKeycode[keycode].scanCode != 0) throw "key listed twice";
    t.byKeycode[keycode] = {k.scanCode, k.variant};
    auto& reverse = k.variant == KeyVariantPlain ? t.plainToKeycode : t.extendedToKeycode;
    // The first row wins: 0x29 goes to KEY_GRAVE, and the later KEY_ZENKAKUHANKAKU row leaves it
    // alone. Reordering such rows changes the reverse lookup.
    if (reverse[k.scanCode] == 0) reverse[k.scanCode] = static_cast<uint8_t>(keycode);
  }
  return t;
}

constexpr Tables Map = MakeTables();

// NumLock and Pause differ only in variant, so these two checks stop the build if their rows are
// mixed up.
static_assert(Map.byKeycode[KEY_NUMLOCK + XKeycodeOffset].variant == KeyVariantExtended);
static_assert(Map.plainToKeycode[0x45] == KEY_PAUSE + XKeycodeOffset);
// Fails when the Hankaku/Zenkaku row is moved above the grave key.
static_assert(Map.plainToKeycode[0x29] == KEY_GRAVE + XKeycodeOffset);

}  // namespace

// A keycode in range but not listed still has a slot, left at scan code 0, so it needs its own
// test after the range check.
std::optional<XKeyScanCode> ScanCodeFromXKeycode(int xKeycode) {
  if (xKeycode < 0 || xKeycode >= XKeycodeCount) return std::nullopt;
  const XKeyScanCode& key = Map.byKeycode[xKeycode];
  if (key.scanCode == 0) return std::nullopt;
  return key;
}

// Scan code 0x1C gives 36 (Enter) when plain and 104 (keypad Enter) when extended. Slots without a
// key hold 0, the same answer as for a scan code out of range.
int XKeycodeFromScanCode(int scanCode, bool extended) {
  if (scanCode < 0 || scanCode > 0xFF) return 0;
  return extended ? Map.extendedToKeycode[scanCode] : Map.plainToKeycode[scanCode];
}

// Releasing the right Ctrl key, keycode 105, gives scan code 0x1D with flags 0x01 | 0x80 = 0x81;
// pressing it gives flags 0x01.
std::optional<HookKey> HookKeyFromXKeycode(int xKeycode, bool pressed) {
  const std::optional<XKeyScanCode> key = ScanCodeFromXKeycode(xKeycode);
  if (!key) return std::nullopt;
  // The flags have no bit of their own for multimedia keys, so the variant is passed on beside
  // them.
  int flags = key->variant != KeyVariantPlain ? HookFlagExtended : 0;
  if (!pressed) flags |= HookFlagUp;
  return HookKey{key->scanCode, flags, key->variant};
}

}  // namespace q905
