/*
 * Installs one object as device shell, keyboard UI and text shell, and uninstalls in reverse
 * order.
 */
#include "cli/HeadlessShell.h"

namespace q905::cli {

HeadlessShell::HeadlessShell() {
  InstallDeviceShell(this);
  InstallKeyboardUi(this);
  InstallTextShell(this);
}

HeadlessShell::~HeadlessShell() {
  InstallTextShell(nullptr);
  InstallKeyboardUi(nullptr);
  InstallDeviceShell(nullptr);
}

}  // namespace q905::cli
