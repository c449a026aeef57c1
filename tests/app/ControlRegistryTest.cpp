// The shell's control registry: tables of 256, filled slots kept, owners,
// the wiring of edits and timers; and hiding a window's edit-like controls.

#include "app/ControlPlacement.h"
#include "app/ControlRegistry.h"

#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace q905 {
namespace {

// Exercises a registry that creates menus and edits into the caller's QPointer slots and counts
// them in one table per kind, and the helper that hides a window's edit-like controls. An empty
// slot gets a new control parented to the owner, and the table gains an entry; a filled slot is
// left as it is and still reported as success. A full table, or no owner to be found, gives false
// and a null slot. Entries are not given back when their controls die, so the capacity limits
// creations over the registry's life.
class ControlRegistryTest : public ::testing::Test {
 protected:
  QWidget owner;
  QWidget mainWindow;
  ControlRegistry registry{[this] { return &mainWindow; }};
};

// Each create service with an empty slot of its kind; true when it filled it.
struct CreateCase {
  const char* name;
  ControlRegistry::Table table;
  std::function<bool(QWidget* owner, QPointer<QObject>& made)> create;
};

// Adapts a typed create call to the common signature: QPointer<QMenu>& cannot bind to a
// QPointer<QObject>, so each call gets a new empty slot of its own type. Success needs both a true
// result and a filled slot.
template <class T, class F>
bool Through(QPointer<QObject>& made, F create) {
  QPointer<T> slot;
  const bool ok = create(slot);
  // Assigned on failure too, which clears the pointer left by the call before; the overflow check
  // relies on that.
  made = slot.data();
  return ok && slot;
}

// The lambdas hold the registry by reference, so it must outlive the returned cases.
std::vector<CreateCase> CreateCases(ControlRegistry& r) {
  return {
      {"popup menu", ControlRegistry::PopupMenus,
       [&r](QWidget* o, QPointer<QObject>& m) {
         return Through<QMenu>(m, [&r, o](QPointer<QMenu>& s) { return r.CreatePopupMenu(s, o); });
       }},
      {"edit", ControlRegistry::Edits,
       [&r](QWidget* o, QPointer<QObject>& m) {
         return Through<QLineEdit>(m, [&r, o](QPointer<QLineEdit>& s) { return r.CreateEdit(s, false, 3, o, {}, {}); });
       }},
      {"centred edit", ControlRegistry::CenterEdits,
       [&r](QWidget* o, QPointer<QObject>& m) {
         return Through<CenterEdit>(
             m, [&r, o](QPointer<CenterEdit>& s) { return r.CreateCenterEdit(s, false, 3, o, {}, {}); });
       }},
  };
}

TEST_F(ControlRegistryTest, EachTableTakes256AndThenCreatesNothing) {
  for (const CreateCase& c : CreateCases(registry)) {
    SCOPED_TRACE(c.name);
    // One window per kind, destroyed with its controls at the end of the pass.
    QWidget window;
    QPointer<QObject> made;
    for (int i = 0; i < ControlRegistry::TableCapacity; ++i) ASSERT_TRUE(c.create(&window, made)) << i;
    EXPECT_EQ(made->parent(), &window);
    EXPECT_FALSE(c.create(&window, made));
    EXPECT_TRUE(made.isNull());
    // Exactly the capacity: the refused call left no stray child behind.
    EXPECT_EQ(window.children().size(), ControlRegistry::TableCapacity);
    EXPECT_EQ(registry.Count(c.table), ControlRegistry::TableCapacity);
  }
  // The registrations outlive the controls: the windows above are gone, the tables stay full.
  QPointer<QMenu> menu;
  // The menus' window is gone by now and this owner is alive, so only the kept entries can be the
  // reason for the refusal.
  EXPECT_FALSE(registry.CreatePopupMenu(menu, &owner));
  EXPECT_TRUE(menu.isNull());
  // Each kind is counted apart; filling three tables takes no room from this one.
  EXPECT_TRUE(registry.HasRoom(ControlRegistry::ColorPickers));
}

TEST_F(ControlRegistryTest, FilledSlotIsKeptWithoutNewEntry) {
  QPointer<QLineEdit> edit;
  ASSERT_TRUE(registry.CreateEdit(edit, false, 3, &owner, {}, {}));
  QLineEdit* first = edit;
  // Asks for a read-only edit of length 5, but the slot is filled: the length stays 3 and the
  // count stays 1.
  EXPECT_TRUE(registry.CreateEdit(edit, true, 5, &owner, {}, {}));
  EXPECT_EQ(edit.data(), first);
  EXPECT_EQ(edit->maxLength(), 3);
  EXPECT_EQ(registry.Count(ControlRegistry::Edits), 1);
}

TEST_F(ControlRegistryTest, OwnerDefaultsToMainWindowAndIsRequired) {
  QPointer<QMenu> menu;
  ASSERT_TRUE(registry.CreatePopupMenu(menu, nullptr));
  EXPECT_EQ(menu->parent(), &mainWindow);

  // Built without the main window callback, so a null owner has nothing to fall back on.
  ControlRegistry headless;
  QPointer<QLineEdit> edit;
  EXPECT_FALSE(headless.CreateEdit(edit, false, 0, nullptr, {}, {}));
  EXPECT_TRUE(edit.isNull());
  EXPECT_EQ(headless.Count(ControlRegistry::Edits), 0);
}

TEST_F(ControlRegistryTest, EditsAreHiddenFramelessWithoutMenuAndWired) {
  QStringList changes;
  QPointer<CenterEdit> edit;
  // The key filter returns true to swallow a key. A letter is dropped, while a key without text,
  // such as an arrow, passes.
  ASSERT_TRUE(registry.CreateCenterEdit(
      edit, false, 3, &owner,
      [](QLineEdit&, QKeyEvent& key) { return !key.text().isEmpty() && !key.text()[0].isDigit(); },
      [&changes](QLineEdit& e) { changes << e.text(); }));
  EXPECT_TRUE(edit->isHidden());
  EXPECT_FALSE(edit->hasFrame());
  EXPECT_EQ(edit->maxLength(), 3);
  EXPECT_EQ(edit->contextMenuPolicy(), Qt::PreventContextMenu);
  EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);

  QTest::keyClicks(edit, "1a2b3");
  EXPECT_EQ(edit->text(), "123");
  edit->setText("7");
  // One call per actual change: the swallowed a and b give none, and setText counts as much as
  // typing.
  EXPECT_EQ(changes, (QStringList{"1", "12", "123", "7"}));

  QPointer<QLineEdit> readOnly;
  ASSERT_TRUE(registry.CreateEdit(readOnly, true, 0, &owner, {}, {}));
  EXPECT_TRUE(readOnly->isReadOnly());
  EXPECT_EQ(qobject_cast<CenterEdit*>(readOnly.data()), nullptr);
}

TEST(HideEditControlsTest, HidesTheWindowsEditLikeControlsOnly) {
  QWidget window;
  auto* inner = new QWidget(&window);
  auto* edit = new QLineEdit(&window);
  // Nested one level down, so the search has to go deeper than direct children.
  auto* centred = new CenterEdit(inner);
  auto* list = new QListWidget(&window);
  auto* tree = new QTreeWidget(inner);
  auto* button = new QPushButton(&window);
  auto* dialog = new QDialog(&window);
  // The dialog is a child of the window but also a window itself, and its controls must stay.
  auto* dialogEdit = new QLineEdit(dialog);
  window.show();
  dialog->show();
  ASSERT_TRUE(edit->isVisible() && dialogEdit->isVisible());

  HideEditControls(&window);
  for (QWidget* w : std::initializer_list<QWidget*>{edit, centred, list, tree}) EXPECT_TRUE(w->isHidden());
  EXPECT_TRUE(button->isVisible());
  EXPECT_TRUE(inner->isVisible());
  EXPECT_TRUE(dialogEdit->isVisible());
  // A null window must be accepted and do nothing.
  HideEditControls(nullptr);
}

}  // namespace
}  // namespace q905
