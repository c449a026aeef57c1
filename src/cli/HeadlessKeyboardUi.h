#pragma once
// The keyboard UI of q905ctl: no windows and no keyboard view. A macro key's
// computer-side action needs the desktop session of the GUI program, so it
// is counted and dropped.

#include "keyboard/KeyboardUi.h"

namespace q905::cli {

class HeadlessKeyboardUi final : public KeyboardUi {
 public:
  void PostKeyAction(uint8_t action, DeviceModel& device) override { ++ignoredKeyActions; }

  int ignoredKeyActions = 0;
};

}  // namespace q905::cli
