#pragma once
// The Qt menus of key assignments: the assignment menu with the custom-keys
// submenu, and the custom-keys menu on its own. Every leaf's tag names its
// entry: assignment entries by their position in menu order, custom keys by
// CustomKeyTagBase plus their row in the usage table, so one choice handler
// serves both menus.

#include "keyboard/AssignmentMenu.h"
#include "sys/Installed.h"

#include <QMenu>

#include <optional>
#include <string_view>

namespace q905 {

class DeviceModel;

inline constexpr int CustomKeyTagBase = 0x10000;

// The tag of the assignment entry with that item name; -1 for none.
int AssignmentTag(std::string_view name);
const AssignmentMenuEntry* AssignmentEntryOfTag(int tag);
int CustomKeyTag(const UsageEntry& entry);
// A custom-keys entry (never a separator) by tag, or none.
const UsageEntry* UsageEntryOfTag(int tag);
// The template a chosen leaf stands for: the entry's image, or the usage
// template of a custom key; none for groups and unknown tags.
std::optional<ActionImage> TemplateOfTag(int tag);

// Fill the menu (cleared first). Actions are named by their item names,
// hidden entries are hidden, captions come from the current text table.
void BuildAssignmentMenu(QMenu& menu);
void BuildCustomKeysMenu(QMenu& menu);
// The action with that item name anywhere in the menu, or none.
QAction* FindMenuAction(QMenu& menu, std::string_view name);

// Shows what the device offers: pointing-device entries (with Dpi, report
// rate and shift as the device says), the custom-keys submenu, and the
// caption of KeyDisabled ("Preset key" or "Button off"). Entries hidden in
// the menu's definition stay hidden.
void AdaptAssignmentMenu(QMenu& menu, DeviceModel& device);

// Captions from the current text table again, for a menu built above.
void RecaptionMenu(QMenu& menu);

// The shell's two assignment menus, owned by the main window.
class ShellMenuSet {
 public:
  ShellMenuSet();
  ShellMenuSet(const ShellMenuSet&) = delete;
  ShellMenuSet& operator=(const ShellMenuSet&) = delete;

  QMenu* AssignmentMenu() { return &assignment_; }
  QMenu* CustomKeysMenu() { return &customKeys_; }
  // The menu to open for a key of the device: the custom-keys menu when the
  // device asks for it, otherwise the assignment menu adapted to it.
  QMenu* MenuFor(DeviceModel& device);
  void Recaption();

 private:
  QMenu assignment_;
  QMenu customKeys_;
};

}  // namespace q905
