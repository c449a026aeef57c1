#pragma once
// The computer-side actions of the keyboard's macro keys: the keyboard
// reports a key action byte, the HID data path posts it, and on a later pass
// of the event loop the key's string is typed or its program started.

#include "app/ProgramLauncher.h"
#include "sys/Typing.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace q905 {

// One key action, decoded from the posted word: action byte + device index x 256.
struct KeyActionRequest {
  int device;
  int key;          // 0..63
  bool typeString;  // else launch the key's program
  bool operator==(const KeyActionRequest&) const = default;
};

// None unless the device index is below the count, bit 0x80 is set and the
// action byte is not 0xF0..0xF3 (the keyboard's own profile and driver
// keys report those).
std::optional<KeyActionRequest> DecodeKeyAction(uint32_t word, int deviceCount);

enum class KeyActionOutcome { Ignored, NothingToDo, Done, Failed };

class KeyActions {
 public:
  // The key's send string (sendString) or launch path in the profile that
  // is active in the keyboard, in its current mode; empty when it has none
  // or the device is gone.
  using KeyText = std::function<QString(int device, int key, bool sendString)>;

  KeyActions(TypingBackEnd& typing, ProgramLauncher& launcher, KeyText keyText);
  ~KeyActions();
  KeyActions(const KeyActions&) = delete;
  KeyActions& operator=(const KeyActions&) = delete;

  // Queues the action on the event pump; nothing is queued for a device
  // that is not in the table (index negative or beyond 255). A queued action
  // dies with this object.
  void Post(uint8_t action, int deviceIndex, int deviceCount);
  // A failure is also said on stderr, since no caller is left to hear it.
  KeyActionOutcome Handle(uint32_t word, int deviceCount);

 private:
  TypingBackEnd& typing_;
  ProgramLauncher& launcher_;
  KeyText keyText_;
  std::shared_ptr<KeyActions*> self_;
};

}  // namespace q905
