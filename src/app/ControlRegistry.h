#pragma once
// The controls the shell creates for device pages and dialogs: popup menus,
// edits, centred edits and colour picker sets. Each kind has a table
// of at most 256 registrations that lasts as long as the registry; a create
// call that finds its table full creates nothing. The controls themselves
// belong to the owner window given at creation (Qt parent); the registry
// only keeps guarded pointers to them.

#include "controls/CenterEdit.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QKeyEvent;

namespace q905 {

// Called for each key press of the edit; true drops the key.
using EditKeyCallback = std::function<bool(QLineEdit& edit, QKeyEvent& event)>;
// Called after every change of the edit's text, by the user or the program.
using EditChangeCallback = std::function<void(QLineEdit& edit)>;

// The parts of one colour picker. Its widgets are made by the pages, which
// register the finished set here.
struct ColorPickerParts {
  QPointer<QWidget> panel;
  QPointer<QWidget> bar;
  std::array<QPointer<QLineEdit>, 3> edits;  // red, green, blue
  std::function<void()> onColourChange;
  std::function<void(QLineEdit& edit)> onEditChange;
};

class ControlRegistry {
 public:
  static constexpr int TableCapacity = 256;
  enum Table { PopupMenus, Edits, CenterEdits, ColorPickers, TableCount };

  // mainWindow gives the owner of controls created without one.
  explicit ControlRegistry(std::function<QWidget*()> mainWindow = {});

  // Each returns whether the slot holds a control afterwards: a filled slot
  // is kept as it is; an empty one is filled when the table has room and
  // there is an owner.
  bool CreatePopupMenu(QPointer<QMenu>& slot, QWidget* owner);
  // Hidden, without frame and context menu, with the callbacks (each may be empty).
  bool CreateEdit(QPointer<QLineEdit>& slot, bool readOnly, int maxLength, QWidget* owner, EditKeyCallback onKey,
                  EditChangeCallback onChange);
  bool CreateCenterEdit(QPointer<CenterEdit>& slot, bool readOnly, int maxLength, QWidget* owner, EditKeyCallback onKey,
                        EditChangeCallback onChange);
  // False when the table is full.
  bool RegisterColorPicker(ColorPickerParts parts);

  int Count(Table table) const;
  bool HasRoom(Table table) const { return Count(table) < TableCapacity; }

 private:
  QWidget* OwnerOr(QWidget* owner) const;
  bool Admit(Table table, QWidget* owner, const char* what) const;
  void SetUpEdit(QLineEdit& edit, bool readOnly, int maxLength, EditKeyCallback onKey, EditChangeCallback onChange);

  std::function<QWidget*()> mainWindow_;
  std::vector<QPointer<QMenu>> menus_;
  std::vector<QPointer<QLineEdit>> edits_;
  std::vector<QPointer<CenterEdit>> centerEdits_;
  std::vector<ColorPickerParts> colorPickers_;
};

}  // namespace q905
