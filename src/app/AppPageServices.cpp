/*
 * Adapts the page services interface to the shell, mostly by forwarding to the control registry,
 * the placement functions and the menu functions with some arguments fixed. Two calls do more: the
 * colour picker's panel is wrapped in callbacks that tolerate its destruction, and a chosen menu
 * tag is turned into an assignment name and image before the page hears of it.
 */
#include "app/AppPageServices.h"

#include "app/AssignmentMenus.h"
#include "app/ControlPlacement.h"
#include "app/ControlRegistry.h"
#include "controls/ColorPanel.h"
#include "app/ShellColorPicker.h"
#include "app/ShellMenus.h"
#include "app/ShellServices.h"

#include <QApplication>
#include <QGuiApplication>

#include <string>

namespace q905 {

AppPageServices::AppPageServices(ControlRegistry& controls, ShellMenuSet& menus, ShellServices& shell)
    : controls_(controls), menus_(menus), shell_(shell) {}

bool AppPageServices::CreateEdit(QPointer<QLineEdit>& slot, QWidget* owner) {
  return controls_.CreateEdit(slot, false, 0, owner, {}, {});
}

bool AppPageServices::CreatePopupMenu(QPointer<QMenu>& slot, QWidget* owner) {
  return controls_.CreatePopupMenu(slot, owner);
}

bool AppPageServices::CreateColorPicker(PagePicker& picker, QWidget* owner, std::function<void()> onColourChange,
                                        std::function<void(QLineEdit& edit)> onEditChange) {
  ColorPickerParts parts;
  // The picker's fields are filled only after this succeeds, so on failure the caller's picker is
  // unchanged.
  if (!CreateShellColorPicker(controls_, parts, owner, std::move(onColourChange), std::move(onEditChange)))
    return false;
  picker.panel = parts.panel;
  picker.bar = parts.bar;
  picker.edits = parts.edits;
  // The callbacks hold a guarded pointer: once the panel is destroyed, or if the part is no
  // ColorPanel, setColour does nothing and colour returns 0.
  QPointer<ColorPanel> panel = qobject_cast<ColorPanel*>(parts.panel.data());
  picker.setColour = [panel](uint32_t colour) {
    if (panel) panel->SetColour(colour);
  };
  picker.colour = [panel] { return panel ? panel->Colour() : 0u; };
  return true;
}

bool AppPageServices::PlaceOnItem(q905::Skin* skin, const QString& itemName, QWidget* control, bool focus) {
  return PlaceControlOnItem(skin, itemName, control, focus, KeepColour, KeepColour);
}

bool AppPageServices::PlaceOnItemBackdrop(q905::Skin* skin, const QString& itemName, QWidget* control) {
  return PlaceControlOnItemBackdrop(skin, itemName, control, false, 1, 1);
}

bool AppPageServices::PopupMenu(QMenu* menu, q905::Skin* skin, const SkinItem* item,
                                std::function<void(int tag)> choice, bool beside) {
  return PopupChoiceMenu(menu, skin, item, std::move(choice), beside);
}

bool AppPageServices::PopupAssignmentMenu(q905::Skin* skin, const SkinItem* item, DeviceModel& device,
                                          std::function<void(const AssignmentChoice& choice)> choice) {
  // The menu adapted to the device, or its custom-keys menu when it asks for that.
  return PopupChoiceMenu(
      menus_.MenuFor(device), skin, item,
      [choice = std::move(choice)](int tag) {
        // A tag without a template ends here and the page's callback is not called. A tag with a
        // template but no entry still goes through, with an empty name.
        const std::optional<ActionImage> image = TemplateOfTag(tag);
        if (!image) return;
        const AssignmentMenuEntry* entry = AssignmentEntryOfTag(tag);
        choice({entry ? std::string(entry->name) : std::string(), *image});
      },
      false);
}

bool AppPageServices::EditKeyAssignment(const char* itemName, int key, const ActionImage& image) {
  return shell_.EditKeyAssignment(itemName, key, image);
}

bool AppPageServices::IsPopupMenuOpen() {
  return IsShellPopupMenuOpen() || QApplication::activePopupWidget() != nullptr;
}

// This asks the window system for the keys held now; keyboardModifiers would give the state as of
// the last event received.
bool AppPageServices::CtrlDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

}  // namespace q905
