/*
 * Supplies one static fallback instance when no windows are installed.
 */
#include "keyboard/KeyboardUi.h"

#include "sys/Installed.h"

namespace q905 {

KeyboardUi& GetKeyboardUi() {
  static KeyboardUi headless;
  return Installed<KeyboardUi>::GetOr(headless);
}

}  // namespace q905
