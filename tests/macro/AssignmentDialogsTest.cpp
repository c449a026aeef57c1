/*
 * Checks the functions behind the assignment dialogs without opening a window. A record is
 * prepared as a dialog would receive it, a Build function writes the choice into it as event
 * words, and the tests compare those words, then read the choice back with the Read functions.
 * Refused input, and numbers typed as text that are out of range, are covered as well.
 */
#include "macro/AssignmentDialogs.h"
#include "macro/DescribeAssignment.h"

#include <gtest/gtest.h>

#include <vector>

namespace q905 {
namespace {

std::vector<uint16_t> Events(const MacroRecord& r) {
  std::vector<uint16_t> words;
  for (int i = 0; i < r.image.UsedEvents(); ++i) words.push_back(r.image.Event(i));
  return words;
}

// The kind is stored with its top bit set, so KindKeyCombination appears as 0x83. The events start
// out as zero.
MacroRecord Handed(uint8_t kind, uint8_t function) {
  MacroRecord r{};
  r.image.kind = uint8_t(0x80 | kind);
  r.image.function = function;
  return r;
}

TEST(AssignmentDialogsTest, KeyCombinationWritesFiveEventsAndItsLabel) {
  MacroRecord r = Handed(KindKeyCombination, 0x31);
  KeyCombinationChoice choice;
  choice.ctrl = choice.alt = true;
  choice.keyWord = 0x0004;
  ASSERT_TRUE(BuildKeyCombination(r, choice));
  // Each word has a fixed place: Ctrl first, Alt third, the key last. The places of unused
  // modifiers stay 0.
  EXPECT_EQ(Events(r), (std::vector<uint16_t>{0x0100, 0, 0x0400, 0, 0x0004}));
  EXPECT_EQ(r.image.repeat, 0);
  EXPECT_EQ(r.image.kind, 0x83);
  EXPECT_EQ(r.image.function, 0x31);
  const KeyNameLookup names = [](uint16_t u) { return u == 4 ? QStringLiteral("A") : QString(); };
  EXPECT_EQ(DescribeAssignment(DialogKeyCombination, r, {}, names), QStringLiteral("Ctrl+Alt+A"));
  const KeyCombinationChoice back = ReadKeyCombination(r);
  EXPECT_TRUE(back.ctrl && back.alt && !back.shift && !back.win && !back.none);
  EXPECT_EQ(back.keyWord, 0x0004);
}

TEST(AssignmentDialogsTest, KeyCombinationNeedsAKeyOrModifier) {
  MacroRecord r = Handed(KindKeyCombination, 0x31);
  const MacroRecord before = r;
  KeyCombinationChoice none;
  none.none = true;
  none.ctrl = true;  // ignored with "None"
  EXPECT_FALSE(BuildKeyCombination(r, none));
  EXPECT_FALSE(BuildKeyCombination(r, KeyCombinationChoice{}));
  // A refused choice leaves the events as they were.
  EXPECT_EQ(Events(r), Events(before));
  none.keyWord = 0x0005;
  ASSERT_TRUE(BuildKeyCombination(r, none));
  // With "None" set the key alone is enough, and Ctrl, though still set, leaves no word.
  EXPECT_EQ(Events(r), (std::vector<uint16_t>{0, 0, 0, 0, 0x0005}));
  EXPECT_EQ(r.header.comboNone, 1);
}

TEST(AssignmentDialogsTest, MouseFireWordsAndLimits) {
  MacroRecord r = Handed(KindMouseFire, 0x20);
  BuildMouseFire(r, FireRight, QStringLiteral("10"), QStringLiteral("0"));
  EXPECT_EQ(Events(r), (std::vector<uint16_t>{0x2002, 0xC00A, 0x6002, 0xC00A}));
  EXPECT_EQ(r.image.repeat, 0);
  EXPECT_EQ(ReadFireButton(r), FireRight);
  EXPECT_EQ(ReadFireSpeed(r), 10);

  BuildMouseFire(r, FireMiddle, QStringLiteral("300"), QStringLiteral("999"));
  // Both entries are limited to 255, so a speed of 300 becomes 0xFF in the low byte of each 0xC000
  // word.
  EXPECT_EQ(Events(r), (std::vector<uint16_t>{0x2004, 0xC0FF, 0x6004, 0xC0FF}));
  EXPECT_EQ(r.image.repeat, 255);
  BuildMouseFire(r, FireLeft, QStringLiteral("x"), QString());
  EXPECT_EQ(Events(r), (std::vector<uint16_t>{0x2001, 0xC000, 0x6001, 0xC000}));
  EXPECT_EQ(ReadFireButton(MacroRecord{}), FireLeft);
}

TEST(AssignmentDialogsTest, KeyboardFireNeedsAKey) {
  MacroRecord r = Handed(KindKeyboardFire, 0x22);
  EXPECT_FALSE(BuildKeyboardFire(r, 0, QStringLiteral("5"), QStringLiteral("3")));
  ASSERT_TRUE(BuildKeyboardFire(r, 0x10E9 | 0x4000, QStringLiteral("5"), QStringLiteral("3")));
  // The 0x4000 bit is removed from the key for the first word and set in the third: 0x50E9 gives
  // 0x10E9, then 0x50E9.
  EXPECT_EQ(Events(r), (std::vector<uint16_t>{0x10E9, 0xC005, 0x50E9, 0xC005}));
  EXPECT_EQ(r.image.repeat, 3);
  EXPECT_EQ(ReadFireKey(r), 0x10E9);
}

TEST(AssignmentDialogsTest, EntriesAreClamped) {
  EXPECT_EQ(ClampEntry(QStringLiteral("300"), 1, 255), 255);
  EXPECT_EQ(ClampEntry(QString(), 1, 255), 1);
  EXPECT_EQ(ClampEntry(QString(), 0, 255), 0);
  EXPECT_EQ(ClampEntry(QStringLiteral("0"), 1, 1000), 1);
  // The number does not fit in 32 bits, yet it must give the upper limit and not be treated as
  // unreadable text.
  EXPECT_EQ(ClampEntry(QStringLiteral("99999999999"), 1, 1000), 1000);
}

}  // namespace
}  // namespace q905
