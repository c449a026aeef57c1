// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "XvfbServer.h"
#include "platform/XkbKeyNames.h"
#include "sys/KeyNames.h"

#include <QProcess>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <optional>

namespace q905 {
namespace {

// Fixes the evdev rules, the pc105 model and an empty variant and option list, so the cases differ
// by layout alone. A comma list such as "us,de" gives one keymap with two groups.
XkbRuleNames Layout(const char* layout) { return {"evdev", "pc105", layout, "", ""}; }

// The scan code alone does not identify a key: 0x47 is Home when extended and keypad 7 when not,
// so each case carries both parts.
struct NameCase {
  int scanCode;
  bool extended;
  const char* name;  // UTF-8; "" for no name
};

// A wrong name does not stop the loop, so one run shows each mismatch. The message prints the scan
// code in decimal: 0x1E appears as 30.
void ExpectNames(XkbKeyNames& names, std::initializer_list<NameCase> cases) {
  for (const NameCase& c : cases)
    EXPECT_EQ(names.KeyName(c.scanCode, c.extended), QString::fromUtf8(c.name))
        << "scan code " << c.scanCode << (c.extended ? " extended" : "");
}

// An empty name is the signal that the layout has nothing to offer and the caller's own table
// should answer. Keypad keys belong here although they print characters, because a bare "7" would
// not tell them from the digit row.
TEST(XkbKeyNames, UsLayoutNamesPrintableKeysOnly) {
  const auto names = XkbKeyNames::FromNames(Layout("us"));
  ASSERT_TRUE(names);
  ExpectNames(*names, {
                          {0x1E, false, "A"},
                          {0x02, false, "1"},
                          {0x0C, false, "-"},
                          {0x28, false, "'"},
                          {0x56, false, "<"},  // the additional key of 105-key boards
                          {0x3B, false, ""},   // F1
                          {0x47, true, ""},    // Home
                          {0x47, false, ""},   // keypad 7
                          {0x37, false, ""},   // keypad *
                          {0x35, true, ""},    // keypad /
                          {0x1C, false, ""},   // Enter
                          {0x0F, false, ""},   // Tab
                          {0x0E, false, ""},   // Backspace
                          {0x01, false, ""},   // Esc
                          {0x39, false, ""},   // Space
                          {0x53, true, ""},    // Delete
                          {0x60, false, ""},   // no such key
                      });
}

// Scan codes stand for positions, so 0x15 and 0x2C swap their letters against the us layout.
TEST(XkbKeyNames, GermanLayoutAndGroups) {
  const auto de = XkbKeyNames::FromNames(Layout("de"));
  ASSERT_TRUE(de);
  ExpectNames(*de, {{0x15, false, "Z"},
                    {0x2C, false, "Y"},
                    {0x27, false, "Ö"},
                    {0x1A, false, "Ü"},
                    {0x29, false, ""}});  // a dead key gives no character of its own

  // The second layout of a two-layout keymap is group 1; a group past the
  // last wraps round.
  const struct {
    // With two groups the index wraps modulo two: group 2 is group 0 again and gives the us "Y".
    int group;
    const char* name;
  } groups[] = {{0, "Y"}, {1, "Z"}, {2, "Y"}};
  for (const auto& g : groups) {
    const auto names = XkbKeyNames::FromNames(Layout("us,de"), g.group);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->KeyName(0x15, false), QString::fromUtf8(g.name)) << g.group;
  }
}

// The null check also relies on the other tests taking their installed names back when their scope
// ends.
TEST(XkbKeyNames, UnknownLayoutBuildsNothing) {
  EXPECT_FALSE(XkbKeyNames::FromNames(Layout("no-such-layout")));
  // Without system names the table names are used.
  EXPECT_EQ(Installed<SystemKeyNames>::Get(), nullptr);
  EXPECT_EQ(GetKeyNameByUsage(0x04).name, "A");
}

// The scope is declared after the names and so is destroyed before them; keep that order, or the
// installed source could outlive its object.
TEST(XkbKeyNames, AsTheSystemSourceTheTableFillsTheGaps) {
  const auto names = XkbKeyNames::FromNames(Layout("de"));
  ASSERT_TRUE(names);
  ScopedInstall<SystemKeyNames> scope(*names);
  // The usage leads to scan code 0x15, which the German layout names "Z". The keypad, F1 and Home
  // lookups below get no name from the layout and fall back to the table.
  EXPECT_EQ(GetKeyNameByUsage(0x1C).name, "Z");  // usage of Y, on scan code 0x15
  EXPECT_EQ(GetKeyNameByUsage(0x04).name, "A");
  EXPECT_EQ(GetKeyNameByUsage(0x5F).name, "NPAD 7");
  EXPECT_EQ(GetKeyNameByUsage(0x55).name, "NPAD *");
  EXPECT_EQ(GetKeyNameByUsage(0x3A).name, "F1");
  EXPECT_EQ(GetKeyNameByUsage(0x4A).name, "Home");
  EXPECT_EQ(GetKeyNameByUsage(0x90).name, "KANA/HANGUL");
  EXPECT_EQ(GetKeyNameByVirtualKey(0, 0x2C, 0).name, "Y");
  // The variant matters: the multimedia key on scan code 0x20 must not get the letter that the
  // plain key with this code has.
  EXPECT_EQ(GetKeyNameByVirtualKey(0, 0x20, KeyVariantMultimedia).name, "Mute");
}

TEST(XkbRulesNames, ParsesThePropertyValue) {
  // The explicit length is needed because a QByteArray built from the bare literal would end at
  // the first NUL. The 51 bytes are 6 + 6 + 6 + 12 + 21, each field counted with its terminator.
  const std::optional<XkbRuleNames> full =
      ParseXkbRulesNames(QByteArray("evdev\0pc105\0us,de\0,nodeadkeys\0grp:alt_shift_toggle\0", 51));
  ASSERT_TRUE(full);
  EXPECT_EQ(*full, (XkbRuleNames{"evdev", "pc105", "us,de", ",nodeadkeys", "grp:alt_shift_toggle"}));

  // Eight bytes leave out the last terminator. The value ends inside the third field, which still
  // counts, and the two fields that never came are empty.
  const std::optional<XkbRuleNames> unterminated = ParseXkbRulesNames(QByteArray("base\0\0fr", 8));
  ASSERT_TRUE(unterminated);
  EXPECT_EQ(*unterminated, (XkbRuleNames{"base", "", "fr", "", ""}));

  EXPECT_FALSE(ParseXkbRulesNames(QByteArray()));
  // An empty model was accepted above, but an empty layout is refused, since no keymap can be
  // chosen without it.
  EXPECT_FALSE(ParseXkbRulesNames(QByteArray("evdev\0pc105\0\0\0\0", 15)));
  EXPECT_FALSE(ParseXkbRulesNames(QByteArray("\xff\xfe garbage")));
}

// Sets a variable for the length of a scope and then puts the former state back, also when an
// ASSERT leaves the test early. A null value removes the variable.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
    // Must be read before the change below, or the destructor would restore the test's own value.
    old_ = qgetenv(name);
    if (value)
      qputenv(name, value);
    else
      qunsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  // Tells a variable that was unset from one that was set but empty, as old_ is empty in both
  // cases.
  bool had_;
  QByteArray old_;
};

// The variant is cleared as well, so that one set on the developer's machine cannot alter the
// expected names.
TEST(XkbKeyNames, WithoutADisplayTheEnvironmentChoosesTheLayout) {
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv rules("XKB_DEFAULT_RULES", "evdev");
  ScopedEnv layout("XKB_DEFAULT_LAYOUT", "de");
  ScopedEnv variant("XKB_DEFAULT_VARIANT", nullptr);
  const auto names = XkbKeyNames::ForUser();
  ASSERT_TRUE(names);
  EXPECT_FALSE(names->FollowsDisplay());
  EXPECT_EQ(names->KeyName(0x15, false), "Z");

  ScopedInstall<SystemKeyNames> scope(*names);
  EXPECT_EQ(GetKeyNameByUsage(0x1C).name, "Z");
}

// Runs on a private server, so locking groups and loading layouts leave the user's own keyboard
// alone.
TEST(XkbKeyNames, FollowsTheServersLayoutAndGroup) {
  test::XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << "Xvfb is not available";
  const QByteArray displayName = server.Display().toUtf8();

  const auto names = XkbKeyNames::ForUser(displayName.constData());
  ASSERT_TRUE(names);
  EXPECT_TRUE(names->FollowsDisplay());
  EXPECT_EQ(names->KeyName(0x1E, false), "A");
  EXPECT_EQ(names->KeyName(0x15, false), "Y");

  // A separate program changes the layout, while the names object created above stays in use and
  // must notice it. If the program cannot run, the checks above have still been made.
  const int status = QProcess::execute("setxkbmap", {"-display", server.Display(), "-layout", "us,de"});
  if (status != 0) GTEST_SKIP() << "setxkbmap is not available";
  EXPECT_EQ(names->KeyName(0x15, false), "Y");  // group 0 is still us

  Display* display = XOpenDisplay(displayName.constData());
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(XkbLockGroup(display, XkbUseCoreKbd, 1));
  // XkbLockGroup only queues the request. Without the sync the next lookup could reach the server
  // first and still see group 0.
  XSync(display, False);
  EXPECT_EQ(names->KeyName(0x15, false), "Z");
  EXPECT_EQ(names->KeyName(0x2C, false), "Y");

  // A run of names (through the installed names, as the windows ask) reads
  // the layout once: a switch in the middle shows after the run, not within.
  ScopedInstall<SystemKeyNames> scope(*names);
  {
    // While this object lives, the layout read for the first name serves the later ones. Group 1
    // is locked at this point, so the German names apply.
    const KeyNameRun run;
    EXPECT_EQ(GetKeyNameByUsage(0x1D).name, "Y");  // usage of the key with scan code 0x2C
    ASSERT_TRUE(XkbLockGroup(display, XkbUseCoreKbd, 0));
    XSync(display, False);
    {
      const KeyNameRun nested;
      EXPECT_EQ(names->KeyName(0x15, false), "Z");
    }
    // The end of the nested run must not end the outer one: group 0 is already locked, yet the
    // name is still the German "Z". Only after the outer run does "Y" return.
    EXPECT_EQ(names->KeyName(0x15, false), "Z");
  }
  EXPECT_EQ(names->KeyName(0x15, false), "Y");
  XCloseDisplay(display);
}

}  // namespace
}  // namespace q905
