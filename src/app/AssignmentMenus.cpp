/*
 * Builds the two key-assignment menus from the assignment definition and the usage table, and
 * turns a chosen leaf back into its template. The link between the two directions is the integer
 * tag stored as each action's data, so building and lookup must number entries alike. Actions also
 * carry their item name, by which a menu is adapted to a device, and fixed captions carry their
 * text index, by which they are translated again. A menu has to be built before it can be adapted
 * or recaptioned.
 */
#include "app/AssignmentMenus.h"

#include "device/DeviceModel.h"
#include "text/Texts.h"

#include <QAction>

#include <vector>

namespace q905 {

namespace {

// The text index an action's caption comes from.
constexpr const char* TextProperty = "q905-caption-text";

constexpr int PresetKeyText = 292;
constexpr int ButtonOffText = 77;

// The list is filled on the first call and then kept. A tag is an index into it, so the order must
// not change while menus holding such tags exist.
const std::vector<const AssignmentMenuEntry*>& EntriesInMenuOrder() {
  static const std::vector<const AssignmentMenuEntry*> entries = [] {
    std::vector<const AssignmentMenuEntry*> list;
    VisitAssignmentMenu([&list](const AssignmentMenuEntry& entry) {
      list.push_back(&entry);
      return false;
    });
    return list;
  }();
  return entries;
}

// Key names may hold '&', which a menu would take for a mnemonic.
QString Literal(QString caption) { return caption.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Keeps the text index with the action, so RecaptionMenu can fetch the caption again after the
// text table changes.
void SetTextCaption(QAction& action, int text) {
  action.setProperty(TextProperty, text);
  action.setText(GetText(text));
}

void AddCustomKeyGroups(QMenu& menu) {
  for (const UsageGroup& group : UsageGroups()) {
    // A group with one entry becomes a plain leaf instead of a submenu. It shows the group's text
    // but carries the entry's tag, so choosing it works like any other custom key.
    if (group.IsSingleEntry()) {
      QAction* action = menu.addAction(QString());
      SetTextCaption(*action, group.text);
      action->setData(CustomKeyTag(group.entries.front()));
      continue;
    }
    QMenu* sub = menu.addMenu(QString());
    SetTextCaption(*sub->menuAction(), group.text);
    for (const UsageEntry& entry : group.entries) {
      if (entry.IsSeparator()) {
        sub->addSeparator();
        continue;
      }
      // No text index is stored here: RecaptionMenu finds such a leaf by its tag and asks for the
      // usage caption again.
      QAction* action = sub->addAction(Literal(UsageEntryCaption(entry)));
      action->setData(CustomKeyTag(entry));
    }
  }
}

void AddAssignmentEntries(QMenu& menu, const std::vector<AssignmentMenuEntry>& entries) {
  for (const AssignmentMenuEntry& entry : entries) {
    QAction* action = nullptr;
    if (entry.group) {
      QMenu* sub = menu.addMenu(QString());
      // This group takes its content from the usage table; any children in its definition are not
      // added.
      if (entry.name == "UserKeyUsage")
        AddCustomKeyGroups(*sub);
      else
        AddAssignmentEntries(*sub, entry.children);
      action = sub->menuAction();
    } else {
      action = menu.addAction(QString());
    }
    // From here on a group is treated like a leaf: its submenu's own action gets the name, tag and
    // visibility, so hiding that action hides the whole submenu.
    action->setObjectName(QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size())));
    action->setData(AssignmentTag(entry.name));
    action->setVisible(!entry.hidden);
    SetTextCaption(*action, TextIndex(entry.captionText));
  }
}

// Submenus are children of their menu and outlive a plain clear().
void ClearMenu(QMenu& menu) {
  menu.clear();
  // findChildren returns a separate list, so deleting the submenus does not disturb the loop.
  for (QMenu* sub : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) delete sub;
}

// An entry hidden by definition stays hidden whatever the device offers; a name missing from the
// menu or the definition changes nothing.
void Show(QMenu& menu, std::string_view name, bool shown) {
  QAction* action = FindMenuAction(menu, name);
  const AssignmentMenuEntry* entry = FindAssignmentEntry(name);
  if (action && entry) action->setVisible(shown && !entry->hidden);
}

}  // namespace

int AssignmentTag(std::string_view name) {
  const auto& entries = EntriesInMenuOrder();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i]->name == name) return int(i);
  return -1;
}

const AssignmentMenuEntry* AssignmentEntryOfTag(int tag) {
  const auto& entries = EntriesInMenuOrder();
  return tag >= 0 && size_t(tag) < entries.size() ? entries[size_t(tag)] : nullptr;
}

// Row 5, for example, gets 0x10005. Assignment tags count up from 0, so the two ranges stay apart
// while there are fewer than 0x10000 assignment entries.
int CustomKeyTag(const UsageEntry& entry) { return CustomKeyTagBase + entry.row; }

const UsageEntry* UsageEntryOfTag(int tag) {
  if (tag < CustomKeyTagBase) return nullptr;
  for (const UsageGroup& group : UsageGroups())
    for (const UsageEntry& entry : group.entries)
      if (!entry.IsSeparator() && CustomKeyTag(entry) == tag) return &entry;
  return nullptr;
}

std::optional<ActionImage> TemplateOfTag(int tag) {
  // A group has a tag too but stands for no assignment, so it ends the search here with no
  // template.
  if (const AssignmentMenuEntry* entry = AssignmentEntryOfTag(tag)) {
    if (entry->group) return std::nullopt;
    return entry->image;
  }
  if (const UsageEntry* entry = UsageEntryOfTag(tag)) return UsageTemplate(entry->usage);
  return std::nullopt;
}

void BuildAssignmentMenu(QMenu& menu) {
  ClearMenu(menu);
  AddAssignmentEntries(menu, q905::AssignmentMenu());
}

void BuildCustomKeysMenu(QMenu& menu) {
  ClearMenu(menu);
  AddCustomKeyGroups(menu);
}

QAction* FindMenuAction(QMenu& menu, std::string_view name) {
  const QString wanted = QString::fromLatin1(name.data(), qsizetype(name.size()));
  // Depth first: a submenu's own action is compared before its content, and the first match in
  // menu order wins.
  for (QAction* action : menu.actions()) {
    if (action->objectName() == wanted) return action;
    if (QMenu* sub = QMenu::menuInAction(action))
      if (QAction* found = FindMenuAction(*sub, name)) return found;
  }
  return nullptr;
}

// The menu is shared between devices, so each entry handled here is set both ways, shown or
// hidden, and nothing is left over from the previous device. Dpi, ReportRate and Shift need
// mouseFunctions as well as their own flag: dpiFunction alone leaves Dpi hidden.
void AdaptAssignmentMenu(QMenu& menu, DeviceModel& device) {
  const bool mouse = device.Info().mouseFunctions;
  for (std::string_view name : {"MouseBtnLeft", "MouseBtnRight", "MouseBtnMid", "MouseBtnLDBClick", "MouseBtnRepeat",
                                "MouseBtn4B", "MouseBtn5F", "FireButton"})
    Show(menu, name, mouse);
  Show(menu, "Dpi", mouse && device.Info().dpiFunction);
  Show(menu, "ReportRate", mouse && device.Info().reportRateFunction);
  Show(menu, "Shift", mouse && device.Info().shiftFunction);
  // This replaces the stored text index too, so a later RecaptionMenu keeps the caption chosen for
  // this device.
  if (QAction* disabled = FindMenuAction(menu, "KeyDisabled"))
    SetTextCaption(*disabled, device.Info().presetKeyCaption ? PresetKeyText : ButtonOffText);
  Show(menu, "UserKeyUsage", device.Info().userKeyUsage);
}

void RecaptionMenu(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    const QVariant text = action->property(TextProperty);
    if (text.isValid())
      action->setText(GetText(text.toInt()));
    else if (const UsageEntry* entry = UsageEntryOfTag(action->data().toInt()))
      action->setText(Literal(UsageEntryCaption(*entry)));
    if (QMenu* sub = QMenu::menuInAction(action)) RecaptionMenu(*sub);
  }
}

ShellMenuSet::ShellMenuSet() {
  BuildAssignmentMenu(assignment_);
  BuildCustomKeysMenu(customKeys_);
}

// The returned menu stays owned by this set. The assignment menu reflects the device of the latest
// call, so ask again before opening it for another one.
QMenu* ShellMenuSet::MenuFor(DeviceModel& device) {
  if (device.UsesUserKeyMenu()) return &customKeys_;
  AdaptAssignmentMenu(assignment_, device);
  return &assignment_;
}

void ShellMenuSet::Recaption() {
  RecaptionMenu(assignment_);
  RecaptionMenu(customKeys_);
}

}  // namespace q905
