/*
 * Turns clicks in a popup menu into calls with the item's integer tag, and opens menus at skin
 * items. A binding hangs its connections on a named helper object below the root menu; the next
 * binding finds it by that name and replaces it. Binding has to come before opening, because
 * opening returns only after the menu has closed.
 */
#include "app/ShellMenus.h"

#include "skin/widget/SkinMenuStyle.h"

#include "app/AssignmentMenus.h"

#include <QAction>

#include <memory>

namespace q905 {

namespace {

constexpr const char* BinderName = "q905-menu-clicks";

// Goes down into submenus; separators and the entries that lead to a submenu are not visited.
template <class Visit>
void ForEachLeaf(QMenu& menu, const Visit& visit) {
  for (QAction* action : menu.actions()) {
    if (QMenu* sub = QMenu::menuInAction(action))
      ForEachLeaf(*sub, visit);
    else if (!action->isSeparator())
      visit(*action);
  }
}

}  // namespace

bool BindMenuClicks(QMenu* root, bool ownerDraw, MenuChoice handler) {
  // Qt's style draws the items; ownerDraw asks for nothing more here.
  (void)ownerDraw;
  if (!root) return true;
  // The connections of the previous call hang off their own context object.
  if (QObject* old = root->findChild<QObject*>(BinderName, Qt::FindDirectChildrenOnly)) {
    // The old helper is only deleted later, so its connections are cut now; otherwise one click
    // could reach both handlers.
    ForEachLeaf(*root, [old](QAction& action) { QObject::disconnect(&action, nullptr, old, nullptr); });
    // Without its name, the dying helper is not found by another binding that comes before its
    // deletion.
    old->setObjectName({});
    old->deleteLater();  // it may be the context of the slot running now
  }
  if (!handler) return true;
  auto* binder = new QObject(root);  // owned by the menu
  binder->setObjectName(BinderName);
  auto shared = std::make_shared<MenuChoice>(std::move(handler));
  ForEachLeaf(*root, [&](QAction& action) {
    QAction* a = &action;
    // The tag is read at the click, so data changed after binding counts.
    QObject::connect(a, &QAction::triggered, binder, [a, shared] { (*shared)(a->data().toInt()); });
  });
  return true;
}

// With an item from (10, 20) to (50, 40) and the origin at (100, 200), the menu opens at (111,
// 240) below the item or at (151, 220) beside it.
QPoint MenuPositionAtItem(const IntRect& itemRect, IntPoint surfaceScreenOrigin, bool beside) {
  if (beside) return {surfaceScreenOrigin.x + itemRect.right + 1, surfaceScreenOrigin.y + itemRect.top};
  return {surfaceScreenOrigin.x + itemRect.left + 1, surfaceScreenOrigin.y + itemRect.bottom};
}

bool PopupMenuAtItem(QMenu* menu, q905::Skin* skin, const SkinItem* item, bool beside) {
  if (!menu || !skin || !item) return false;
  const QPoint at = MenuPositionAtItem(item->ItemRect, skin->Host().SurfaceScreenOrigin(), beside);
  menu->setMinimumWidth(item->ItemRect.Width());
  TrackMenus();
  menu->exec(at);
  return true;
}

bool IsShellPopupMenuOpen() { return AnyMenuOpen(); }

bool PopupChoiceMenu(QMenu* menu, q905::Skin* skin, const SkinItem* item, MenuChoice choice, bool beside) {
  if (!menu) return false;
  BindMenuClicks(menu, true, std::move(choice));
  return PopupMenuAtItem(menu, skin, item, beside);
}

}  // namespace q905
