#pragma once
// The shell of q905ctl: no windows, no tray, no keyboard view. It answers
// the device layer, the keyboard protocol and the text code the way a
// program without a display does.

#include "device/DeviceShell.h"
#include "keyboard/KeyboardUi.h"
#include "text/TextShell.h"

namespace q905::cli {

class HeadlessShell : public DeviceShell, public KeyboardUi, public TextShell {
 public:
  HeadlessShell();
  ~HeadlessShell() override;
  HeadlessShell(const HeadlessShell&) = delete;
  HeadlessShell& operator=(const HeadlessShell&) = delete;

  // TextShell: there is nothing to re-caption.
  void RecaptionAll() override {}
  void ShowCurrentPage() override {}
  void ApplyUiFont(const QString&, int) override {}

  // KeyboardUi: key actions need the desktop session of the GUI program.
  void PostKeyAction(uint8_t action, TClassDevice& device) override { ++ignoredKeyActions; }

  int ignoredKeyActions = 0;
};

}  // namespace q905::cli
