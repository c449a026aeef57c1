/*
 * Carries out what a key action byte asks for. Post defers the work to the event pump and checks
 * on the later pass that both this object and the device are still there. Handle then decodes the
 * byte, asks the key text callback for a string or path, and types or launches it.
 */
#include "app/KeyActions.h"

#include "device/DeviceTable.h"
#include "sys/EventPump.h"

#include <QDebug>

namespace q905 {

std::optional<KeyActionRequest> DecodeKeyAction(uint8_t action) {
  if ((action & 0x80) == 0) return std::nullopt;
  if (action >= 0xF0 && action <= 0xF3) return std::nullopt;
  // Bits 0 to 5 are the key and bit 6 picks typing: 0xC5 types the string of key 5, 0x85 launches
  // its program.
  return KeyActionRequest{action & 0x3F, (action & 0x40) != 0};
}

KeyActions::KeyActions(const DeviceTable& devices, TypingBackEnd& typing, ProgramLauncher& launcher, KeyText keyText)
    : devices_(devices),
      typing_(typing),
      launcher_(launcher),
      keyText_(std::move(keyText)),
      self_(std::make_shared<KeyActions*>(this)) {}

KeyActions::~KeyActions() = default;

void KeyActions::Post(uint8_t action, DeviceModel& device) {
  // The queued call holds only a weak reference, so lock() fails once the destructor has dropped
  // self_.
  std::weak_ptr<KeyActions*> self = self_;
  DeviceModel* target = &device;
  Pump().Post([self, action, target] {
    const auto alive = self.lock();
    // The device is only looked at once the table says it is still there.
    if (alive && (*alive)->devices_.IndexOf(target) >= 0) (*alive)->Handle(action, *target);
  });
}

KeyActionOutcome KeyActions::Handle(uint8_t action, DeviceModel& device) {
  const auto request = DecodeKeyAction(action);
  if (!request || devices_.IndexOf(&device) < 0) return KeyActionOutcome::Ignored;
  const QString text = keyText_ ? keyText_(device, request->key, request->typeString) : QString();
  if (text.isEmpty()) return KeyActionOutcome::NothingToDo;
  if (request->typeString) {
    if (typing_.TypeText(text)) return KeyActionOutcome::Done;
    qWarning().noquote() << QStringLiteral("Could not type the string of key index %1.").arg(request->key);
  } else {
    if (launcher_.Launch(text)) return KeyActionOutcome::Done;
    qWarning().noquote()
        << QStringLiteral("Could not start the program of key index %1: %2").arg(request->key).arg(text);
  }
  return KeyActionOutcome::Failed;
}

}  // namespace q905
