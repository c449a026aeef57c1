/*
 * Gives keyboard pages an interface to the shell, implemented by passing calls on to three objects
 * held by reference. The class keeps no state of its own between calls.
 */
#pragma once
// The shell's services for the keyboard pages: its control registry,
// control placement, menus and key assignment.

#include "keyboard/pages/PageServices.h"

namespace q905 {

// Forward declarations are enough here because the class only refers to these types; the source
// file includes their headers.
class ControlRegistry;
class ShellMenuSet;
class ShellServices;

class AppPageServices final : public PageServices {
 public:
  // All three outlive this object.
  AppPageServices(ControlRegistry& controls, ShellMenuSet& menus, ShellServices& shell);

  bool CreateEdit(QPointer<QLineEdit>& slot, QWidget* owner) override;
  bool CreatePopupMenu(QPointer<QMenu>& slot, QWidget* owner) override;
  // The picker is filled only when this returns true.
  bool CreateColorPicker(PagePicker& picker, QWidget* owner, std::function<void()> onColourChange,
                         std::function<void(QLineEdit& edit)> onEditChange) override;
  bool PlaceOnItem(Skin* skin, const QString& itemName, QWidget* control, bool focus) override;
  bool PlaceOnItemBackdrop(Skin* skin, const QString& itemName, QWidget* control) override;
  bool PopupMenu(QMenu* menu, Skin* skin, const SkinItem* item, std::function<void(int tag)> choice,
                 bool beside) override;
  // The callback gets a ready name and image, and is not called for a tag that has no template.
  bool PopupAssignmentMenu(Skin* skin, const SkinItem* item, DeviceModel& device,
                           std::function<void(const AssignmentChoice& choice)> choice) override;
  bool EditKeyAssignment(const char* itemName, int key, const ActionImage& image) override;
  bool IsPopupMenuOpen() override;
  bool CtrlDown() override;

 private:
  ControlRegistry& controls_;
  ShellMenuSet& menus_;
  ShellServices& shell_;
};

}  // namespace q905
