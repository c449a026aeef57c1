/*
 * Packs a key action into one word, queues it and, when the pump runs it, decodes the word, asks
 * for the key's text and hands that to the typing back end or the launcher.
 */
#include "app/KeyActions.h"

#include "sys/EventPump.h"

#include <QDebug>

namespace q905 {

std::optional<KeyActionRequest> DecodeKeyAction(uint32_t word, int deviceCount) {
  // Word 0x01C5 gives device 1 and action 0xC5: bit 0x40 is set, so key 5 has its string typed;
  // 0x85 would launch its program.
  const int device = int((word >> 8) & 0xFF);
  const uint8_t action = uint8_t(word & 0xFF);
  if (device >= deviceCount) return std::nullopt;
  if ((action & 0x80) == 0) return std::nullopt;
  if (action >= 0xF0 && action <= 0xF3) return std::nullopt;
  return KeyActionRequest{device, action & 0x3F, (action & 0x40) != 0};
}

KeyActions::KeyActions(TypingBackEnd& typing, ProgramLauncher& launcher, KeyText keyText)
    : typing_(typing), launcher_(launcher), keyText_(std::move(keyText)), self_(std::make_shared<KeyActions*>(this)) {}

KeyActions::~KeyActions() = default;

void KeyActions::Post(uint8_t action, int deviceIndex, int deviceCount) {
  // The word has eight bits for the index; 256 would come back from decoding as device 0.
  if (deviceIndex < 0 || deviceIndex > 0xFF) return;
  const uint32_t word = action + uint32_t(deviceIndex) * 256;
  std::weak_ptr<KeyActions*> self = self_;
  Pump().Post([self, word, deviceCount] {
    // The lock fails once the destructor has released self_, so a late action touches nothing.
    if (const auto alive = self.lock()) (*alive)->Handle(word, deviceCount);
  });
}

KeyActionOutcome KeyActions::Handle(uint32_t word, int deviceCount) {
  const auto request = DecodeKeyAction(word, deviceCount);
  if (!request) return KeyActionOutcome::Ignored;
  const QString text = keyText_ ? keyText_(request->device, request->key, request->typeString) : QString();
  if (text.isEmpty()) return KeyActionOutcome::NothingToDo;
  if (request->typeString) {
    if (typing_.TypeText(text)) return KeyActionOutcome::Done;
    qWarning().noquote() << QStringLiteral("Could not type the string of key index %1.").arg(request->key);
  } else {
    if (launcher_.Launch(text)) return KeyActionOutcome::Done;
    qWarning().noquote() << QStringLiteral("Could not start the program of key index %1: %2").arg(request->key).arg(text);
  }
  return KeyActionOutcome::Failed;
}

}  // namespace q905
