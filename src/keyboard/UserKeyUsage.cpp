// The custom-keys menu: seven groups of usage codes.
#include "keyboard/AssignmentMenu.h"

namespace q905 {

namespace {

constexpr UsageEntry Separator() { return UsageEntry{}; }
constexpr UsageEntry Text(TextId text, uint16_t usage) { return UsageEntry{TextIndex(text), usage, {}, 0}; }
// A text index of -1 sends UsageEntryCaption on to the fixed caption or the key name.
constexpr UsageEntry Key(uint16_t usage) { return UsageEntry{-1, usage, {}, 0}; }

// Both ends are included. The last value must stay below 0xFFFF, since u would wrap to 0 and the
// loop would not end.
void AddRange(std::vector<UsageEntry>& entries, uint16_t first, uint16_t last) {
  for (uint16_t u = first; u <= last; ++u) entries.push_back(Key(u));
}

std::vector<UsageGroup> BuildGroups() {
  std::vector<UsageGroup> groups;

  // These usages carry bit 0x1000, which tells them from the plain key codes of the other groups;
  // KeyNameUsage relies on it.
  groups.push_back({TextIndex(TextId::MultimediaKeys),
                    {Text(TextId::OpenPlayer, 0x1183),
                     Text(TextId::PreTrack, 0x10B6),
                     Text(TextId::NextTrack, 0x10B5),
                     Text(TextId::PlayPause, 0x10CD),
                     Text(TextId::MediaStop, 0x10B7),
                     Text(TextId::Mute, 0x10E2),
                     Text(TextId::VolumeUp, 0x10E9),
                     Text(TextId::VolumeDown, 0x10EA),
                     Separator(),
                     Text(TextId::MyComputer, 0x1194),
                     Text(TextId::Calculator, 0x1192),
                     Text(TextId::Email, 0x118A),
                     Separator(),
                     Text(TextId::WwwHome, 0x1223),
                     Text(TextId::WwwFavorites, 0x122A),
                     Text(TextId::WwwForward, 0x1225),
                     Text(TextId::WwwBack, 0x1224),
                     Text(TextId::WwwStop, 0x1226),
                     Text(TextId::WwwRefresh, 0x1227),
                     Text(TextId::WwwSearch, 0x1221)}});

  UsageGroup function{TextIndex(TextId::FunctionKeys), {}};
  // Twelve consecutive codes, F1 to F12.
  AddRange(function.entries, 0x3A, 0x45);
  groups.push_back(function);

  UsageGroup control{TextIndex(TextId::ControlKeys), {}};
  for (uint16_t u : {0x28, 0x29, 0x2A, 0x2B, 0x46, 0x49, 0x4C, 0x48, 0x65, 0x39, 0x47})
    control.entries.push_back(Key(u));
  control.entries.push_back(Separator());
  for (uint16_t u : {0x52, 0x51, 0x50, 0x4F, 0x4A, 0x4D, 0x4B, 0x4E}) control.entries.push_back(Key(u));
  control.entries.push_back(Separator());
  AddRange(control.entries, 0xE0, 0xE7);
  groups.push_back(control);

  UsageGroup number{TextIndex(TextId::NumberKeys), {}};
  AddRange(number.entries, 0x1E, 0x27);
  number.entries.push_back(Separator());
  number.entries.push_back(Key(0x53));
  AddRange(number.entries, 0x59, 0x63);
  for (uint16_t u : {0x57, 0x56, 0x55, 0x54, 0x58}) number.entries.push_back(Key(u));
  groups.push_back(number);

  UsageGroup basic{TextIndex(TextId::BasicKeys), {}};
  AddRange(basic.entries, 0x04, 0x1D);
  basic.entries.push_back(Key(0x2C));
  groups.push_back(basic);

  UsageGroup symbol{TextIndex(TextId::SymbolKeys), {}};
  for (uint16_t u : {0x2D, 0x2E, 0x2F, 0x30, 0x31}) symbol.entries.push_back(Key(u));
  AddRange(symbol.entries, 0x33, 0x38);
  symbol.entries.push_back(Separator());
  // These two have a fixed caption, which is taken before the key name lookup is asked.
  symbol.entries.push_back(UsageEntry{-1, 0x32, "Non-US # and ~", 0});
  symbol.entries.push_back(UsageEntry{-1, 0x64, "Non-US \\ and |", 0});
  groups.push_back(symbol);

  // "Preset key" is one entry, no group: usage 0 returns the key to its own function.
  groups.push_back({TextIndex(TextId::PresetKey), {UsageEntry{TextIndex(TextId::PresetKey), 0, {}, 0}}});

  // Rows run on through all groups and count separators too: the first group's 20 entries take
  // rows 0 to 19, so the first function key gets row 20. Inserting an entry shifts every later
  // row.
  int row = 0;
  for (UsageGroup& group : groups)
    for (UsageEntry& entry : group.entries) entry.row = row++;
  return groups;
}

}  // namespace

// The groups are built at the first call and kept until the program ends, so references to them
// and their entries stay valid.
const std::vector<UsageGroup>& UsageGroups() {
  static const std::vector<UsageGroup> groups = BuildGroups();
  return groups;
}

// Wraps a usage as an action with a single event, the form from which GetAssignmentUsage reads it
// back.
ActionImage UsageTemplate(uint16_t usage) {
  ActionImage image{};
  image.kind = KindUserUsage;
  image.eventCount = 1;
  image.SetEvent(0, usage);
  return image;
}

// A null image or another kind of action gives 0, the same value as the preset key, so callers
// can't tell these cases apart.
uint16_t GetAssignmentUsage(const ActionImage* image) {
  if (!image || image->kind != KindUserUsage) return 0;
  return image->Event(0);
}

// Moves the mark of a multimedia usage from bit 12 to bit 15 for the name lookup: 0x10E9 becomes
// 0x80E9, while 0x3A stays as it is.
uint16_t KeyNameUsage(uint16_t usage) { return (usage & 0x1000) ? uint16_t((usage & 0x0FFF) | 0x8000) : usage; }

QString UsageEntryCaption(const UsageEntry& entry, const TextLookup& text, const KeyNameLookup& keyName) {
  // The text index must be tested before the usage: the preset key entry has usage 0 and still
  // needs its caption.
  if (entry.text >= 0) return text ? text(entry.text) : QString();
  if (entry.usage == 0) return QString();
  if (!entry.fixedCaption.empty())
    return QString::fromLatin1(entry.fixedCaption.data(), qsizetype(entry.fixedCaption.size()));
  return keyName ? keyName(KeyNameUsage(entry.usage)) : QString();
}

// Searches the menu for the usage, and the first match gives the name. Usage 0 leaves early, so
// neither the preset key nor an entry without a usage is ever matched. A usage that isn't in the
// menu gives an empty text, which RefreshKeyCaptions takes as no assignment to show.
QString GetUserUsageName(uint16_t usage, const TextLookup& text, const KeyNameLookup& keyName) {
  if (usage == 0) return QString();
  for (const UsageGroup& group : UsageGroups())
    for (const UsageEntry& entry : group.entries)
      if (entry.usage == usage) return UsageEntryCaption(entry, text, keyName);
  return QString();
}

}  // namespace q905
