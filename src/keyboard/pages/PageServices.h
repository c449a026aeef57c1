#pragma once
// What the keyboard pages ask of the program's shell: its controls, laying
// them over skin items, its menus and the key assignment service. The
// program installs its own (Installed<PageServices>); tests install a small
// fake. Without one the pages cannot be built.

#include "macro/MacroRecord.h"
#include "skin/Skin.h"
#include "sys/Installed.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace q905 {

class DeviceModel;

// The shell's colour picker set: a colour panel, a colour bar linked to it
// and the three value edits (red, green, blue).
struct PagePicker {
  QPointer<QWidget> panel;
  QPointer<QWidget> bar;
  std::array<QPointer<QLineEdit>, 3> edits;
  // Sets the panel (and with it the bar) to the colour, 0xBBGGRR.
  std::function<void(uint32_t colour)> setColour;
  std::function<uint32_t()> colour;
};

// A chosen entry of the assignment or custom-keys menu.
struct AssignmentChoice {
  std::string itemName;  // the menu entry's item name; empty for custom keys
  ActionImage image{};   // the entry's template
};

class PageServices {
 public:
  virtual ~PageServices() = default;

  virtual bool CreateEdit(QPointer<QLineEdit>& slot, QWidget* owner) = 0;
  virtual bool CreatePopupMenu(QPointer<QMenu>& slot, QWidget* owner) = 0;
  // The callbacks run when the picked colour changes and when an edit's text changes.
  virtual bool CreateColorPicker(PagePicker& picker, QWidget* owner, std::function<void()> onColourChange,
                                 std::function<void(QLineEdit& edit)> onEditChange) = 0;

  virtual bool PlaceOnItem(Skin* skin, const QString& itemName, QWidget* control, bool focus) = 0;
  virtual bool PlaceOnItemBackdrop(Skin* skin, const QString& itemName, QWidget* control) = 0;

  // Opens a menu the pages filled (tags in the actions' data) at the item.
  virtual bool PopupMenu(QMenu* menu, Skin* skin, const SkinItem* item, std::function<void(int tag)> choice,
                         bool beside) = 0;
  // Opens the shell's assignment menu for a key of the device (adapted to
  // it, or the custom-keys menu when the device asks for that).
  virtual bool PopupAssignmentMenu(Skin* skin, const SkinItem* item, DeviceModel& device,
                                   std::function<void(const AssignmentChoice& choice)> choice) = 0;
  virtual bool EditKeyAssignment(const char* itemName, int key, const ActionImage& image) = 0;
  virtual bool IsPopupMenuOpen() = 0;
  virtual bool CtrlDown() = 0;
};

}  // namespace q905
