/*
 * Creates menus and edits on demand for callers that keep the pointer in a slot of their own, and
 * records each one in a table of limited size. A create call first accepts a filled slot, then
 * settles the owner, then checks room and owner, and only then makes the widget, so a refused call
 * leaves the slot empty and the table unchanged. Both kinds of edit share one set-up step, while
 * finished colour picker sets are only recorded.
 */
#include "app/ControlRegistry.h"

#include "sys/Trace.h"

#include <QKeyEvent>

#include <algorithm>

namespace q905 {

namespace {

// Hands the edit's key presses to its key callback.
class EditKeyFilter : public QObject {
 public:
  // The edit is the filter's parent, so the filter is deleted with it and the reference to the
  // edit needs no guard.
  EditKeyFilter(QLineEdit& edit, EditKeyCallback onKey) : QObject(&edit), edit_(edit), onKey_(std::move(onKey)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // False lets the event continue to the edit; for key presses the callback's answer decides.
    if (watched != &edit_ || event->type() != QEvent::KeyPress) return false;
    return onKey_(edit_, *static_cast<QKeyEvent*>(event));
  }

 private:
  QLineEdit& edit_;
  EditKeyCallback onKey_;
};

const char* TableName(ControlRegistry::Table table) {
  switch (table) {
    case ControlRegistry::PopupMenus: return "popup menu";
    case ControlRegistry::Edits: return "edit";
    case ControlRegistry::CenterEdits: return "centred edit";
    case ControlRegistry::ColorPickers: return "colour picker";
    default: return "control";
  }
}

}  // namespace

ControlRegistry::ControlRegistry(std::function<QWidget*()> mainWindow) : mainWindow_(std::move(mainWindow)) {}

// Entries are not removed when their widget is deleted, so this counts registrations made, not
// living controls. A value that names no table reports full capacity, which makes HasRoom refuse
// it.
int ControlRegistry::Count(Table table) const {
  switch (table) {
    case PopupMenus: return int(menus_.size());
    case Edits: return int(edits_.size());
    case CenterEdits: return int(centerEdits_.size());
    case ColorPickers: return int(colorPickers_.size());
    default: return TableCapacity;
  }
}

// The main window is asked for at each call, so it may be created after the registry. The result
// is null when there is neither an owner nor a callback, and Admit then refuses.
QWidget* ControlRegistry::OwnerOr(QWidget* owner) const {
  if (owner) return owner;
  return mainWindow_ ? mainWindow_() : nullptr;
}

// Room is checked before the owner, so when both are lacking only the full table is traced.
bool ControlRegistry::Admit(Table table, QWidget* owner, const char* what) const {
  if (!HasRoom(table)) {
    TraceLine(lcShell(),
              QStringLiteral("control registry: the %1 table is full, no %2 created").arg(TableName(table), what));
    return false;
  }
  if (!owner) {
    TraceLine(lcShell(), QStringLiteral("control registry: no owner window, no %1 created").arg(what));
    return false;
  }
  return true;
}

bool ControlRegistry::CreatePopupMenu(QPointer<QMenu>& slot, QWidget* owner) {
  // The slot becomes null by itself when its menu is deleted, for instance along with its owner.
  // The next call then makes a new menu and uses up another table entry.
  if (slot) return true;
  owner = OwnerOr(owner);
  if (!Admit(PopupMenus, owner, "popup menu")) return false;
  slot = new QMenu(owner);  // owned by its parent
  menus_.push_back(slot);
  return true;
}

void ControlRegistry::SetUpEdit(QLineEdit& edit, bool readOnly, int maxLength, EditKeyCallback onKey,
                                EditChangeCallback onChange) {
  edit.hide();
  edit.setFrame(false);
  edit.setReadOnly(readOnly);
  // Zero or a negative length leaves the limit of QLineEdit itself in force.
  if (maxLength > 0) edit.setMaxLength(maxLength);
  // Handled here: the owner's own menu must not open over the field either.
  edit.setContextMenuPolicy(Qt::PreventContextMenu);
  if (onKey) edit.installEventFilter(new EditKeyFilter(edit, std::move(onKey)));  // owned by the edit
  if (onChange) {
    QLineEdit* e = &edit;
    // The edit is also the connection's context, so the connection ends with it and the captured
    // pointer is not used afterwards. A callback that sets the text to a different value triggers
    // itself again.
    QObject::connect(e, &QLineEdit::textChanged, e, [e, onChange = std::move(onChange)] { onChange(*e); });
  }
}

bool ControlRegistry::CreateEdit(QPointer<QLineEdit>& slot, bool readOnly, int maxLength, QWidget* owner,
                                 EditKeyCallback onKey, EditChangeCallback onChange) {
  if (slot) return true;
  owner = OwnerOr(owner);
  if (!Admit(Edits, owner, "edit")) return false;
  auto* edit = new QLineEdit(owner);  // owned by its parent
  SetUpEdit(*edit, readOnly, maxLength, std::move(onKey), std::move(onChange));
  // Slot and table both hold guarded pointers; the owner deletes the edit, and both then read as
  // null.
  slot = edit;
  edits_.push_back(slot);
  return true;
}

bool ControlRegistry::CreateCenterEdit(QPointer<CenterEdit>& slot, bool readOnly, int maxLength, QWidget* owner,
                                       EditKeyCallback onKey, EditChangeCallback onChange) {
  if (slot) return true;
  owner = OwnerOr(owner);
  if (!Admit(CenterEdits, owner, "centred edit")) return false;
  auto* edit = new CenterEdit(owner);  // owned by its parent
  SetUpEdit(*edit, readOnly, maxLength, std::move(onKey), std::move(onChange));
  slot = edit;
  centerEdits_.push_back(slot);
  return true;
}

// No owner is needed, because the widgets already exist. The callbacks are moved in with the parts
// and stay in the table as long as the registry, so what they capture must remain valid for as
// long as they can be called.
bool ControlRegistry::RegisterColorPicker(ColorPickerParts parts) {
  if (!HasRoom(ColorPickers)) {
    TraceLine(lcShell(), QStringLiteral("control registry: the colour picker table is full"));
    return false;
  }
  colorPickers_.push_back(std::move(parts));
  return true;
}

}  // namespace q905
