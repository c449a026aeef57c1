#pragma once
// Popup menus of the shell: items with integer tags, one click handler for
// every leaf, and opening a menu at a skin item.
//
// Opening is modal: PopupMenuAtItem runs QMenu::exec, a nested event loop,
// and returns after the menu closed, so a choice handler has already run
// when it returns. Timers, device events and queued calls are handled
// meanwhile; anything that must hold back while a menu is open asks
// IsShellPopupMenuOpen, which asks the one count of open menus (TrackMenus).

#include "skin/Skin.h"

#include <QMenu>
#include <QPoint>
#include <QString>

#include <functional>

namespace q905 {

class DeviceModel;

using MenuChoice = std::function<void(int tag)>;

// Every leaf below the root (hidden ones too) calls the handler with its
// tag; the handlers of an earlier call are dropped. Answers the owner-draw
// setting the menu must get: true exactly when the skin engine does not
// draw popup menus itself, which it does not (yet), so always true.
bool BindMenuClicks(QMenu* root, bool ownerDraw, MenuChoice handler);

// Where a menu opens at a skin item: below it (item left + 1, item bottom)
// or beside it (item right + 1, item top), the item rectangle taken in the
// skin surface whose top-left corner is at the origin on the screen.
QPoint MenuPositionAtItem(const IntRect& itemRect, IntPoint surfaceScreenOrigin, bool beside);

// Opens the menu at the item, at least as wide as the item, and returns once
// it closed. False (nothing opened) without menu, skin or item.
bool PopupMenuAtItem(QMenu* menu, Skin* skin, const SkinItem* item, bool beside);

// True while a menu opened by the shell is showing.
bool IsShellPopupMenuOpen();

// Binds every leaf to the choice, then opens the menu as PopupMenuAtItem.
bool PopupChoiceMenu(QMenu* menu, Skin* skin, const SkinItem* item, MenuChoice choice, bool beside);

}  // namespace q905
