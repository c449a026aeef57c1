/*
 * Stores chosen actions and texts in the keyboard model, registers the macros of an imported
 * profile, and prepares the record an assignment dialog edits. A choice goes from a menu template
 * into the key record of the current mode; launch and string choices also store their text beside
 * it. The last test looks up names through the program's own language tables, which are global
 * state, so it resets them at both ends.
 */
#include "KeyboardFixture.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyAssignment.h"
#include "macro/DescribeAssignment.h"
#include "macro/MacroStore.h"
#include "text/Language.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

using test::KeyboardTest;

TEST_F(KeyboardTest, PlainChoiceReplacesTheKeysAction) {
  const ActionImage vol = *AssignmentTemplate("VolInc");
  EXPECT_TRUE(AssignKeyAction(model, 1, vol));
  EXPECT_TRUE(model.GetKeyRecord(1)->image == vol);
  EXPECT_FALSE(AssignKeyAction(model, -1, vol));
  // Keys run from 0 to 5; indices on either side are refused with false.
  EXPECT_FALSE(AssignKeyAction(model, 6, vol));
}

TEST_F(KeyboardTest, LaunchAndStringChoicesStoreTheTextAndKeyIndex) {
  // A mode other than 0 shows that the text and the image go to the current mode, which keys[2][3]
  // confirms below.
  model.SetCurrentMode(2);
  const ActionImage launch = *AssignmentTemplate("AssignLaunch");
  ASSERT_TRUE(AssignKeyText(model, 3, false, QStringLiteral("/usr/bin/xterm"), launch));
  uint8_t flag = 0;
  EXPECT_EQ(ReadUtf16Field(model.GetKeyProgram(3, &flag), PathUnits), "/usr/bin/xterm");
  // The event word ends in the key index, here 3, so the word itself tells which key was pressed.
  EXPECT_EQ(model.GetKeyRecord(3)->image.Event(0), 0x3083);
  EXPECT_EQ(model.Profile(0).keys[2][3].image.function, 0x4C);

  const ActionImage text = *AssignmentTemplate("AssignString");
  ASSERT_TRUE(AssignKeyText(model, 1, true, QString(600, u's'), text));
  const Le16* string = model.GetKeyString(1, &flag);
  // 600 units are cut to 520, and the unit after them is 0, so the stored text stays terminated at
  // full length.
  EXPECT_EQ(ReadUtf16Field(string, PathUnits).size(), 520);
  EXPECT_EQ(string[520].Get(), 0);
  // The template's word 0x30C0 plus key index 1 gives 0x30C1.
  EXPECT_EQ(model.GetKeyRecord(1)->image.Event(0), 0x30C1);

  // An empty entry leaves the key as it was.
  const ActionImage before = model.GetKeyRecord(4)->image;
  EXPECT_FALSE(AssignKeyText(model, 4, true, QString(), text));
  EXPECT_TRUE(model.GetKeyRecord(4)->image == before);
}

TEST_F(KeyboardTest, ImportedProfileMacrosAreRegistered) {
  ProfileRecord& profile = model.Profile(0);
  for (int m : {0, 3}) {
    MacroRecord& key = profile.keys[m][m + 1];
    key.image = DefaultMacroImage();
    key.image.eventCount = 1;
    // Different events (0x0004 and 0x0007) under one name make two separate macros, so the second
    // must be renamed rather than merged.
    key.image.SetEvent(0, uint16_t(0x0004 + m));
    key.SetName(QStringLiteral("imported"));
  }
  profile.keys[1][0].image = *AssignmentTemplate("VolInc");
  profile.keys[1][0].SetName(QStringLiteral("not a macro"));
  MacroStore store;
  RegisterImportedProfileMacros(profile, store);
  EXPECT_EQ(profile.keys[0][1].Name(), "imported");
  // The new name is written back into the profile, keeping the key and the store in step.
  EXPECT_EQ(profile.keys[3][4].Name(), "imported#1");
  ASSERT_EQ(store.Count(), 2);
  // A record of another kind is not registered, even when it has a name.
  EXPECT_EQ(store.FindMacroByName(QStringLiteral("not a macro")), -1);
}

TEST(AssignmentScratch, ByDialogMode) {
  MacroRecord key = MakeDefaultMacroRecord();
  key.SetName(QStringLiteral("held"));
  key.image.eventCount = 2;
  const ActionImage macro = DefaultMacroImage();
  const ActionImage hotKey = *AssignmentTemplate("HotKey");

  MacroRecord whole = MakeAssignmentScratch(3, &key, macro);
  EXPECT_EQ(whole.Name(), "held");
  EXPECT_EQ(whole.image.eventCount, 2);  // same kind: the key's own action stays

  // In mode 1 the result does not take over the held name, which is why Name() is empty here
  // although the key has one.
  MacroRecord imageOnly = MakeAssignmentScratch(1, &key, *AssignmentTemplate("MouseBtnRepeat"));
  EXPECT_EQ(imageOnly.Name(), "");
  EXPECT_EQ(imageOnly.header.repeatCount, 0);
  EXPECT_EQ(imageOnly.image.Kind(), KindMouseFire);  // another kind: the template

  // Mode 0 keeps the key's name, but the held macro is of another kind, so the image comes from
  // the template.
  MacroRecord combo = MakeAssignmentScratch(0, &key, hotKey);
  EXPECT_EQ(combo.Name(), "held");
  EXPECT_TRUE(combo.image == hotKey);

  // A null key is allowed and gives the template's image.
  MacroRecord none = MakeAssignmentScratch(4, nullptr, macro);
  EXPECT_TRUE(none.image == macro);
}

TEST_F(KeyboardTest, ProgramNamesComeFromTheTextAndKeyNameTables) {
  ResetLanguageState();
  StartLanguage(0x0409);
  EXPECT_EQ(GetUserUsageName(0x1183), "Open player");
  EXPECT_EQ(GetUserUsageName(0x0004), "A");
  EXPECT_EQ(GetUserUsageName(0x10E2), "Mute");  // text 27
  MacroRecord fire{};
  fire.image.eventCount = 4;
  fire.image.SetEvent(0, 0x2004);
  EXPECT_EQ(DescribeAssignment(DialogMouseFire, fire), "MB Click");
  // The word is 0x10E9, the one VolInc uses, so its caption is expected.
  fire.image.SetEvent(0, 0x1000 | 0xE9);
  EXPECT_EQ(DescribeAssignment(DialogKeyboardFire, fire), "Volume+");
  ResetLanguageState();
}

}  // namespace
}  // namespace q905
