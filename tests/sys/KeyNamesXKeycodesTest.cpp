/*
 * Checks the translation between X keycodes and the scan code plus variant that the key name
 * lookup takes. Keys are written as kernel input event codes, shifted to X keycodes, turned into a
 * scan code and variant, and in two tests passed on to GetKeyNameByVirtualKey to see that a name
 * comes out. The way back from a scan code and the flags of hook events are checked against the
 * same forward mapping.
 */
#include "sys/KeyNames.h"
#include "sys/XKeycodes.h"

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

namespace q905 {
namespace {

constexpr int Plain = KeyVariantPlain;
constexpr int Ext = KeyVariantExtended;
constexpr int Mm = KeyVariantMultimedia;

// The functions under test take X keycodes, which lie a fixed offset above the kernel's event
// codes.
int X(int evdevCode) { return evdevCode + XKeycodeOffset; }

struct XKeyCase {
  int evdevCode;
  int scanCode;
  int variant;
  const char* tableName;
};

// Several scan codes appear twice, so the variant has to be right as well: 0x45 is Pause when
// plain and NumLock when extended.
TEST(XKeycodes, KeysMapToTheirScanCodeAndName) {
  const XKeyCase cases[] = {
      {KEY_A, 0x1E, Plain, "A"},
      {KEY_NUMLOCK, 0x45, Ext, "NumLock"},
      {KEY_PAUSE, 0x45, Plain, "Pause"},
      {KEY_KPENTER, 0x1C, Ext, "NPAD Enter"},
      {KEY_ENTER, 0x1C, Plain, "Enter"},
      {KEY_SYSRQ, 0x37, Ext, "PrintScreen"},
      {KEY_KPASTERISK, 0x37, Plain, "NPAD *"},
      {KEY_HOME, 0x47, Ext, "Home"},
      {KEY_KP7, 0x47, Plain, "NPAD 7"},
      {KEY_RIGHTSHIFT, 0x36, Ext, "R-SHIFT"},
      {KEY_RIGHTALT, 0x38, Ext, "R-ALT"},
      {KEY_LEFTMETA, 0x5B, Ext, "L-WIN"},
      {KEY_COMPOSE, 0x5D, Ext, "Menu"},
      {KEY_102ND, 0x56, Plain, "\\|"},
      {KEY_HANGEUL, HangulScanCode, Ext, "KANA/HANGUL"},
      {KEY_HANJA, HanjaScanCode, Ext, "HANJA/KANJI"},
      {KEY_MUTE, 0x20, Mm, "Mute"},
      {KEY_CONFIG, 0x6D, Mm, "MediaSelect"},
      {KEY_FILE, 0x6B, Mm, "MyComputer"},
      {KEY_STOP, 0x68, Mm, "WWW Stop"},
      {KEY_STOPCD, 0x24, Mm, "Stop"},
      {KEY_F13, 0x64, Plain, "F13"},
      {KEY_F23, 0x6E, Plain, "F23"},
      {KEY_F24, 0x76, Plain, "F24"},
      {KEY_RO, 0x73, Plain, "\\"},
      {KEY_YEN, 0x7D, Plain, "Yen"},
      {KEY_HENKAN, 0x79, Plain, "Convert"},
      {KEY_MUHENKAN, 0x7B, Plain, "NonConvert"},
      {KEY_KATAKANAHIRAGANA, 0x70, Plain, "KANA"},
  };
  // An empty source keeps system names out, so the table names can be compared. It is declared
  // before the scope that installs it and therefore outlives it.
  FunctionKeyNames noNames;
  ScopedInstall<SystemKeyNames> noSystemNames{noNames};
  for (const XKeyCase& c : cases) {
    SCOPED_TRACE(c.tableName);
    const std::optional<XKeyScanCode> key = ScanCodeFromXKeycode(X(c.evdevCode));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->scanCode, c.scanCode);
    EXPECT_EQ(key->variant, c.variant);
    // Virtual key 0 carries no information, so the name has to come from the scan code and variant
    // alone.
    EXPECT_EQ(GetKeyNameByVirtualKey(0, key->scanCode, key->variant).name, QString::fromLatin1(c.tableName));
  }
}

TEST(XKeycodes, UnknownKeycodesGiveNothing) {
  // Covers keycodes below the offset, real keys that have no scan code here, and numbers beyond
  // 255, the highest X keycode.
  for (int keycode : {-1, 0, 7, X(KEY_RESERVED), X(KEY_POWER), X(KEY_KPEQUAL), 255, 256, 100000})
    EXPECT_FALSE(ScanCodeFromXKeycode(keycode)) << keycode;
  EXPECT_FALSE(HookKeyFromXKeycode(X(KEY_POWER), true));
}

// Every key a 105-key PC keyboard has, by its input event code.
TEST(XKeycodes, EveryPcKeyHasANamedUsage) {
  std::vector<int> codes;
  // KEY_ESC to KEY_KPDOT are the event codes 1 to 83 without a gap; the 22 codes listed below
  // bring the total to 105.
  for (int c = KEY_ESC; c <= KEY_KPDOT; ++c) codes.push_back(c);
  for (int c : {KEY_102ND,  KEY_F11,    KEY_F12,    KEY_KPENTER,  KEY_RIGHTCTRL, KEY_KPSLASH, KEY_SYSRQ, KEY_RIGHTALT,
                KEY_HOME,   KEY_UP,     KEY_PAGEUP, KEY_LEFT,     KEY_RIGHT,     KEY_END,     KEY_DOWN,  KEY_PAGEDOWN,
                KEY_INSERT, KEY_DELETE, KEY_PAUSE,  KEY_LEFTMETA, KEY_RIGHTMETA, KEY_COMPOSE})
    codes.push_back(c);
  FunctionKeyNames noNames;
  ScopedInstall<SystemKeyNames> noSystemNames{noNames};
  for (int code : codes) {
    SCOPED_TRACE(code);
    const std::optional<XKeyScanCode> key = ScanCodeFromXKeycode(X(code));
    ASSERT_TRUE(key);
    const KeyNameByVirtualKey name = GetKeyNameByVirtualKey(0, key->scanCode, key->variant);
    EXPECT_FALSE(name.name.isEmpty());
    EXPECT_NE(name.usage, 0);
  }
}

// The reverse lookup has only an extended flag, so multimedia keys such as Mute are found with it
// set. A result of 0 means that no key has the code.
TEST(XKeycodes, ReverseLookupFindsAKeyWithThatCode) {
  EXPECT_EQ(XKeycodeFromScanCode(0x45, false), X(KEY_PAUSE));
  EXPECT_EQ(XKeycodeFromScanCode(0x45, true), X(KEY_NUMLOCK));
  EXPECT_EQ(XKeycodeFromScanCode(0x1C, true), X(KEY_KPENTER));
  EXPECT_EQ(XKeycodeFromScanCode(0x29, false), X(KEY_GRAVE));
  EXPECT_EQ(XKeycodeFromScanCode(0x20, true), X(KEY_MUTE));
  EXPECT_EQ(XKeycodeFromScanCode(HangulScanCode, true), X(KEY_HANGEUL));
  for (auto [scanCode, extended] :
       {std::pair{0x36, false}, {0x60, false}, {0x1E, true}, {0, false}, {-1, true}, {0x100, false}})
    EXPECT_EQ(XKeycodeFromScanCode(scanCode, extended), 0) << scanCode << extended;

  // Keycodes may share a scan code, so the round trip compares the scan code and variant, not the
  // keycode. A failed reverse lookup gives 0, which maps to nothing and stops at the assertion.
  for (int keycode = 0; keycode < 256; ++keycode) {
    const std::optional<XKeyScanCode> key = ScanCodeFromXKeycode(keycode);
    if (!key) continue;
    const std::optional<XKeyScanCode> back =
        ScanCodeFromXKeycode(XKeycodeFromScanCode(key->scanCode, key->variant != Plain));
    ASSERT_TRUE(back) << keycode;
    EXPECT_EQ(back->scanCode, key->scanCode) << keycode;
    EXPECT_EQ(back->variant, key->variant) << keycode;
  }
}

// Extended and multimedia keys both carry HookFlagExtended, and a release adds HookFlagUp: letting
// go of Mute gives both. Pause has neither when pressed, although it shares 0x45 with the extended
// NumLock.
TEST(XKeycodes, HookFlagsMarkExtendedKeysAndReleases) {
  const struct {
    int evdevCode;
    bool pressed;
    int flags;
  } cases[] = {
      {KEY_A, true, 0},
      {KEY_A, false, HookFlagUp},
      {KEY_KPENTER, true, HookFlagExtended},
      {KEY_MUTE, false, HookFlagExtended | HookFlagUp},
      {KEY_PAUSE, true, 0},
      {KEY_HANJA, true, HookFlagExtended},
  };
  for (const auto& c : cases) {
    const std::optional<HookKey> key = HookKeyFromXKeycode(X(c.evdevCode), c.pressed);
    ASSERT_TRUE(key) << c.evdevCode;
    EXPECT_EQ(key->hookFlags, c.flags) << c.evdevCode;
    // Apart from the flags, the hook key must agree with the plain keycode lookup.
    EXPECT_EQ(key->scanCode, ScanCodeFromXKeycode(X(c.evdevCode))->scanCode);
    EXPECT_EQ(key->variant, ScanCodeFromXKeycode(X(c.evdevCode))->variant);
  }
}

}  // namespace
}  // namespace q905
