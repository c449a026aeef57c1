#include "keyboard/KeyboardUi.h"

namespace q905 {

namespace {
KeyboardUi* installedUi = nullptr;
}

KeyboardUi& GetKeyboardUi() {
  static KeyboardUi headless;
  return installedUi ? *installedUi : headless;
}

void InstallKeyboardUi(KeyboardUi* ui) { installedUi = ui; }

}  // namespace q905
