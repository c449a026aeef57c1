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

class DeviceTable;
class DeviceModel;

// One key action, decoded from the keyboard's action byte.
struct KeyActionRequest {
  int key;          // 0..63
  bool typeString;  // else launch the key's program
  bool operator==(const KeyActionRequest&) const = default;
};

// None unless bit 0x80 is set and the action byte is not 0xF0..0xF3 (the
// keyboard's own profile and driver keys report those).
std::optional<KeyActionRequest> DecodeKeyAction(uint8_t action);

enum class KeyActionOutcome { Ignored, NothingToDo, Done, Failed };

class KeyActions {
 public:
  // The key's send string (sendString) or launch path in the profile that
  // is active in the keyboard, in its current mode; empty when it has none.
  using KeyText = std::function<QString(DeviceModel& device, int key, bool sendString)>;

  // The actions of the devices in the table; the table outlives this object.
  KeyActions(const DeviceTable& devices, TypingBackEnd& typing, ProgramLauncher& launcher, KeyText keyText);
  ~KeyActions();
  KeyActions(const KeyActions&) = delete;
  KeyActions& operator=(const KeyActions&) = delete;

  // Queues the device's action on the event pump. A queued action dies
  // with this object, and with the device when it has left the table by
  // the time the action runs.
  void Post(uint8_t action, DeviceModel& device);
  // Ignored for a device that is not in the table. A failure is also said
  // on stderr, since no caller is left to hear it.
  KeyActionOutcome Handle(uint8_t action, DeviceModel& device);

 private:
  const DeviceTable& devices_;
  TypingBackEnd& typing_;
  ProgramLauncher& launcher_;
  KeyText keyText_;
  std::shared_ptr<KeyActions*> self_;
};

}  // namespace q905
