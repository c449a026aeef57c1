/*
 * Checks the actions a key can be given: the menu tree, the action image each named entry yields,
 * the search that finds the function code for an image, and the usage table for custom keys.
 * AssignmentTemplate goes from a name to an image, while NormalizeAssignment goes from an image
 * back to a code, so the two have to agree on kind, repeat and event words. The expected values
 * are written out as literals, so a changed row in the tables shows up here. No keyboard fixture
 * is used, and display names come from two stub functions.
 */
#include "keyboard/AssignmentMenu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace q905 {
namespace {

// One expected template; the length of events is also the expected eventCount, so an empty list
// means an image that counts no events.
struct TemplateCase {
  const char* name;
  uint8_t kind, code, repeat;
  std::vector<uint16_t> events;
};

// Representative rows of the template table, one or more per kind.
const TemplateCase TemplateCases[] = {
    {"MouseBtnLeft", 0, 0x0D, 0, {0x2001}},
    {"MouseBtn5F", 0, 0x15, 0, {0x2010}},
    {"MouseBtnLDBClick", 0, 0x10, 2, {0x2001, 0xC014, 0x6001, 0xC014}},
    {"FireButton", 0, 0x3D, 0, {0x2001, 0x6001}},
    {"TiltLeft", 0, 0x39, 0, {0x2080}},
    {"ScrollDown", 0, 0x3C, 1, {0x2F00}},
    {"MouseBtnRepeat", 2, 0x12, 0, {}},
    {"HotKey", 3, 0x13, 0, {}},
    {"KeyboardRepeat", 4, 0x11, 0, {}},
    {"MediaCenter", 5, 0x16, 0, {0x1183}},
    {"VolDec", 5, 0x1D, 0, {0x10EA}},
    {"Copy", 6, 0x24, 0, {0x0100, 0x0006}},
    {"Cancel", 6, 0x2D, 0, {0x0100, 0x001D}},
    {"Search", 7, 0x31, 0, {0x0100, 0x0009}},
    {"CloseWindow", 7, 0x30, 1, {0x0400, 0x003D, 0xC00A, 0x403D, 0x4400}},
    {"Max", 7, 0x32, 1, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x001B, 0xC00A, 0x401B}},
    {"Min", 7, 0x33, 1, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x0011, 0xC00A, 0x4011}},
    {"Execute", 7, 0x35, 0, {0x0800, 0x0015}},
    {"WebSearch", 7, 0x46, 0, {0x1221}},
    {"KeyDisabled", 7, 0x4D, 1, {}},
    {"MacroSelect", 8, 0x07, 1, {}},
    {"DpiDec", 9, 0x20, 1, {0x3006}},
    {"ReportRateCycle", 9, 0x21, 1, {0x3001}},
    {"OpenDriver", 9, 0x47, 1, {0x30F0}},
    {"ProfileDown", 9, 0x4B, 1, {0x30F3}},
    {"AssignString", 9, 0x65, 1, {0x30C0}},
};

TEST(AssignmentTemplates, MatchTheTable) {
  for (const TemplateCase& c : TemplateCases) {
    SCOPED_TRACE(c.name);
    const std::optional<ActionImage> image = AssignmentTemplate(c.name);
    // Stops the test on a missing name, since the lines below dereference the optional.
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->kind, c.kind);
    EXPECT_EQ(image->function, c.code);
    EXPECT_EQ(image->repeat, c.repeat);
    ASSERT_EQ(image->eventCount, c.events.size());
    for (size_t i = 0; i < c.events.size(); ++i) EXPECT_EQ(image->Event(int(i)), c.events[i]) << i;
    // Without events only the dialog and macro kinds hold the inert word.
    const bool inert = c.events.empty() && (c.kind == 2 || c.kind == 3 || c.kind == 4 || c.kind == 8);
    // Slot 0 can be filled even when eventCount is 0. HotKey (kind 3) must hold 0xC00A there,
    // while KeyDisabled (kind 7) must hold 0.
    if (c.events.empty()) {
      EXPECT_EQ(image->Event(0), inert ? 0xC00A : 0);
    }
    // The unused tail has to be zero, as whole images are compared with == elsewhere. The start is
    // at least 1 because slot 0 of an empty image was checked just above.
    for (int i = std::max<int>(1, int(c.events.size())); i < MaxMacroEvents; ++i) ASSERT_EQ(image->Event(i), 0) << i;
  }
}

TEST(AssignmentMenu, FunctionCodesAreTheCaptionIndices) {
  int leaves = 0;
  std::set<std::string> names;
  // The visitor returns false to go on to the next entry; returning true early would leave the
  // leaf count short of 65.
  VisitAssignmentMenu([&](const AssignmentMenuEntry& e) {
    // Names are the lookup key for FindAssignmentEntry and AssignmentTemplate, so a duplicate
    // among groups or leaves would make one entry unreachable by name.
    EXPECT_TRUE(names.insert(std::string(e.name)).second) << e.name;
    if (!e.group) {
      ++leaves;
      // For other leaves the function byte equals the caption's text index, so moving a text would
      // change the code. Macro entries are exempt, and their captions are checked by name after
      // the walk.
      if (e.image.Kind() != KindMacro) {
        EXPECT_EQ(e.image.function, TextIndex(e.captionText)) << e.name;
      }
    }
    return false;
  });
  EXPECT_EQ(leaves, 65);
  EXPECT_EQ(FindAssignmentEntry("MacroManagement")->captionText, TextId::MenuMacroManager);
  EXPECT_EQ(FindAssignmentEntry("MacroSelect")->captionText, TextId::MenuSelectMacro);
  EXPECT_TRUE(*AssignmentTemplate("MacroManagement") == DefaultMacroImage());
}

TEST(AssignmentMenu, GroupsOrderAndHiddenEntries) {
  const std::vector<AssignmentMenuEntry>& menu = AssignmentMenu();
  // Guards the size() - 2 index below, which would wrap around on a menu with fewer than two
  // entries.
  ASSERT_GE(menu.size(), 2u);
  EXPECT_EQ(menu.front().name, "Macro");
  EXPECT_TRUE(menu.front().hidden);
  EXPECT_EQ(menu.back().name, "KeyDisabled");
  EXPECT_EQ(menu[menu.size() - 2].name, "UserKeyUsage");
  EXPECT_EQ(menu[menu.size() - 2].captionText, TextId::CustomKeys);

  const struct {
    const char* name;
    bool hidden;
  } flags[] = {{"Profile", true},  {"ReportRate", true}, {"Dpi", false},  {"Execute", true},
               {"Desktop", false}, {"Repeat", true},     {"Print", true}, {"SelectAll", false},
               {"ScrollUp", true}, {"MultiMedia", false}};
  // Hidden entries can still be found by name; the flag is a property of the entry and does not
  // remove it from the tree.
  for (const auto& f : flags) EXPECT_EQ(FindAssignmentEntry(f.name)->hidden, f.hidden) << f.name;

  const AssignmentMenuEntry* window = FindAssignmentEntry("Window");
  // Asserted before children[6] is read. The order matters as well as the count, since the entries
  // are checked by position.
  ASSERT_EQ(window->children.size(), 15u);
  EXPECT_EQ(window->children[6].name, "MyComputer");
  EXPECT_EQ(window->children.back().name, "Min");
  EXPECT_EQ(FindAssignmentEntry("Editor")->children.front().name, "Cut");
  // A group exists in the menu but carries no action, so it gives an empty optional just as an
  // unknown name does.
  EXPECT_FALSE(AssignmentTemplate("Window").has_value());
  EXPECT_FALSE(AssignmentTemplate("NoSuchEntry").has_value());
}

// Builds an image with function left at 0, the state in which NormalizeAssignment looks for a
// matching menu entry. The words fill the slots from 0 and the rest stay zero.
ActionImage FromKeyboard(uint8_t kind, uint8_t repeat, std::initializer_list<uint16_t> words) {
  ActionImage image{};
  image.kind = kind;
  image.repeat = repeat;
  image.eventCount = uint8_t(words.size());
  int i = 0;
  for (uint16_t w : words) image.SetEvent(i++, w);
  return image;
}

TEST(NormalizeAssignment, MatchesMenuEntries) {
  ActionImage vol = FromKeyboard(5, 0, {0x10E9});
  EXPECT_TRUE(NormalizeAssignment(vol));
  EXPECT_EQ(vol.function, 0x1C);  // VolInc

  // All nine words, the kind and the repeat equal the "Max" row, which gives code 0x32. "Min"
  // shares the first six words, so a comparison of the beginning alone could not tell them apart.
  ActionImage max = FromKeyboard(7, 1, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x001B, 0xC00A, 0x401B});
  EXPECT_TRUE(NormalizeAssignment(max));
  EXPECT_EQ(max.function, 0x32);

  // With no matching entry the whole image is replaced by KeyDisabled, and the result is still
  // true because the image was changed.
  ActionImage unknown = FromKeyboard(5, 0, {0x10AA});
  EXPECT_TRUE(NormalizeAssignment(unknown));
  EXPECT_TRUE(unknown == *AssignmentTemplate("KeyDisabled"));

  // The word is VolInc's but repeat is 1 instead of 0. Repeat takes part in the match, so this
  // ends as KeyDisabled, code 0x4D.
  ActionImage wrongRepeat = FromKeyboard(5, 1, {0x10E9});
  EXPECT_TRUE(NormalizeAssignment(wrongRepeat));
  EXPECT_EQ(wrongRepeat.function, 0x4D);

  // A macro is left alone: false is returned and function stays 0, so its events are not lost to
  // the KeyDisabled fallback.
  ActionImage macro = FromKeyboard(0x88, 0, {0x0004, 0x4004});
  EXPECT_FALSE(NormalizeAssignment(macro));
  EXPECT_EQ(macro.function, 0);

  // A function byte that is already set is kept, even though 0x1D is VolDec and the event word is
  // VolInc's.
  ActionImage hasFunction = FromKeyboard(5, 0, {0x10E9});
  hasFunction.function = 0x1D;
  EXPECT_FALSE(NormalizeAssignment(hasFunction));
  EXPECT_EQ(hasFunction.function, 0x1D);

  // Without events there is nothing to match, and the image must not count as changed.
  ActionImage empty = FromKeyboard(7, 1, {});
  EXPECT_FALSE(NormalizeAssignment(empty));
}

// Stand in for the text and key name tables and show which one was asked: "T" and a decimal index,
// or "K" and four hex digits.
QString Text(int index) { return QStringLiteral("T%1").arg(index); }
QString KeyName(uint16_t usage) { return QStringLiteral("K%1").arg(usage, 4, 16, QLatin1Char('0')); }

TEST(UserKeyUsage, GroupTable) {
  const std::vector<UsageGroup>& groups = UsageGroups();
  ASSERT_EQ(groups.size(), 7u);
  const size_t sizes[] = {20, 12, 29, 28, 27, 14, 1};
  const int texts[] = {286, 287, 288, 289, 290, 291, 292};
  // Rows run on through all groups without restarting: group 0 holds rows 0 to 19, so group 1
  // starts at row 20.
  int row = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ(groups[g].text, texts[g]);
    EXPECT_EQ(groups[g].entries.size(), sizes[g]) << g;
    for (const UsageEntry& e : groups[g].entries) EXPECT_EQ(e.row, row++);
  }
  EXPECT_EQ(groups[1].entries.front().usage, 0x3A);
  EXPECT_EQ(groups[1].entries.back().usage, 0x45);
  // Separators are entries too: they count in the group's size and take a row number.
  EXPECT_TRUE(groups[0].entries[8].IsSeparator());
  EXPECT_EQ(groups[3].entries[11].usage, 0x53);
  EXPECT_EQ(groups[3].entries[12].usage, 0x59);
  // "Preset key" is the entry that clears a custom key.
  EXPECT_TRUE(groups[6].IsSingleEntry());
  EXPECT_EQ(groups[6].entries[0].usage, 0);
  // Usage 0 alone does not make a separator, so code must ask IsSeparator() instead of testing the
  // usage.
  EXPECT_FALSE(groups[6].entries[0].IsSeparator());
}

TEST(UserKeyUsage, NamesAndTemplates) {
  EXPECT_EQ(GetUserUsageName(0x0004, Text, KeyName), "K0004");
  // A consumer usage takes its name from the text table: 22 is 0x16, the code of MediaCenter,
  // whose event word is also 0x1183.
  EXPECT_EQ(GetUserUsageName(0x1183, Text, KeyName), "T22");
  EXPECT_EQ(GetUserUsageName(0x0032, Text, KeyName), "Non-US # and ~");
  EXPECT_EQ(GetUserUsageName(0x0064, Text, KeyName), "Non-US \\ and |");
  EXPECT_EQ(GetUserUsageName(0x0000, Text, KeyName), "");
  EXPECT_EQ(GetUserUsageName(0x0099, Text, KeyName), "");
  // The high byte 0x10 becomes 0x80 for the key name lookup and the low byte stays; a plain key
  // usage passes through unchanged.
  EXPECT_EQ(KeyNameUsage(0x10E2), 0x80E2);
  EXPECT_EQ(KeyNameUsage(0x0029), 0x0029);

  const ActionImage image = UsageTemplate(0x1223);
  EXPECT_EQ(image.kind, 0xFF);
  EXPECT_EQ(GetAssignmentUsage(&image), 0x1223);
  EXPECT_EQ(GetAssignmentUsage(nullptr), 0);
  // VolInc holds a consumer event word as well, but only an image made by UsageTemplate reports a
  // usage, so the answer is 0.
  const ActionImage vol = *AssignmentTemplate("VolInc");
  EXPECT_EQ(GetAssignmentUsage(&vol), 0);
}

}  // namespace
}  // namespace q905
