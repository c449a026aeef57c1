#pragma once
// What the fixtures build the keyboard service with: the embedded emulated
// keyboard, factory-new unless the test hands in its own kind.

#include "emulator/EmulatedKeyboard.h"
#include "session/KeyboardService.h"

#include <memory>

namespace q905::test {

inline KeyboardServiceOptions EmulatedService(std::unique_ptr<EmulatedKeyboard> keyboard = nullptr) {
  KeyboardServiceOptions options;
  options.emulate = true;
  options.emulatedKeyboard = std::move(keyboard);
  return options;
}

}  // namespace q905::test
