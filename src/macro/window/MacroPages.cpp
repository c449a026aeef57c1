/*
 * Runs the handler registered for an item's name, ignoring unregistered names.
 */
#include "macro/window/MacroPages.h"

#include "skin/Skin.h"

namespace q905 {

void MacroPage::OnItem(SkinItem& item) {
  const auto found = handlers_.constFind(item.Name);
  if (found != handlers_.constEnd()) (*found)(item);
}

}  // namespace q905
