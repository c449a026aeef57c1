#pragma once
// The assignment menu as data: every entry with its item name, caption text,
// hidden flag and template image, in menu order; and the custom-keys
// usage group table. The GUI menus are built from these.

#include "macro/DescribeAssignment.h"
#include "macro/MacroRecord.h"
#include "text/TextIds.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace q905 {

struct AssignmentMenuEntry {
  std::string_view name;  // the menu item name, e.g. "VolInc"
  TextId captionText = TextId::LanguageName;
  bool hidden = false;
  bool group = false;   // a submenu; groups carry no template
  ActionImage image{};  // the template of a leaf
  std::vector<AssignmentMenuEntry> children;
};

// The top-level entries of the assignment menu, in menu order.
const std::vector<AssignmentMenuEntry>& AssignmentMenu();
// The entry with that item name anywhere in the menu, or none.
const AssignmentMenuEntry* FindAssignmentEntry(std::string_view name);
// The template of a leaf entry by item name.
std::optional<ActionImage> AssignmentTemplate(std::string_view name);
// Walks every entry depth-first in menu order; stops when the visitor returns true.
const AssignmentMenuEntry* VisitAssignmentMenu(const std::function<bool(const AssignmentMenuEntry&)>& visit);

// For AssignLaunch and AssignString: the template with macro key k ORed into
// the low byte of its first event word.
ActionImage WithKeyIndex(const ActionImage& image, int key);

// Normalises an action read back from the keyboard, which carries no
// function byte: it takes over the function of the first matching menu
// entry, or becomes KeyDisabled when none matches. True when usable.
bool NormalizeAssignment(ActionImage& image);

// Custom keys.
struct UsageEntry {
  int text = -1;                  // caption text index, or -1
  uint16_t usage = 0;             // 0x1000 set: consumer usage of the low 12 bits
  std::string_view fixedCaption;  // a caption given here, not by the tables
  int row = 0;                    // row in the whole table: the menu entry's tag

  bool IsSeparator() const { return text < 0 && usage == 0; }
};

struct UsageGroup {
  int text = -1;
  std::vector<UsageEntry> entries;

  // A group of one entry captioned as the group is that entry itself in a menu.
  bool IsSingleEntry() const { return entries.size() == 1 && entries.front().text == text; }
};

const std::vector<UsageGroup>& UsageGroups();

// The template of a custom-keys entry: kind 0xFF with the usage code.
ActionImage UsageTemplate(uint16_t usage);
// The usage code a custom-keys template carries; 0 for none or another image.
uint16_t GetAssignmentUsage(const ActionImage* image);
// The usage code in the form the key name tables take (bit 15 for consumer).
uint16_t KeyNameUsage(uint16_t usage);

// The caption of a custom-keys entry; empty for a separator.
QString UsageEntryCaption(const UsageEntry& entry, const TextLookup& text, const KeyNameLookup& keyName);
// The caption of the first custom-keys entry with that usage code; empty when
// none matches or the code is 0.
QString GetUserUsageName(uint16_t usage, const TextLookup& text, const KeyNameLookup& keyName);
inline QString UsageEntryCaption(const UsageEntry& entry) {
  return UsageEntryCaption(entry, ProgramText, ProgramKeyName);
}
inline QString GetUserUsageName(uint16_t usage) { return GetUserUsageName(usage, ProgramText, ProgramKeyName); }

}  // namespace q905
