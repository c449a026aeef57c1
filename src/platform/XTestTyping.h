#pragma once
// Typing a string into the focused window with XTest key events. Characters
// the current layout has are typed with their own key (and Shift where the
// level needs it); for the others a key without keysyms is remapped to the
// character for as long as it takes to type it, then emptied again.

#include "sys/Typing.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace q905 {

// One character to type: its code point and the keysym that stands for it.
struct TypedCharacter {
  char32_t codePoint;
  uint32_t keysym;
  bool operator==(const TypedCharacter&) const = default;
};

// The characters of a UTF-16 text, at most the first PathMaxChars units
// (what a key's string buffer holds). A surrogate pair is one character; lone
// surrogates and control characters other than tab and line ends are
// dropped; CR, LF and CR LF each become one Return.
std::vector<TypedCharacter> CharactersToType(const QString& text);

class XTestTyping : public TypingBackEnd {
 public:
  // Waits while other clients take in a changed keymap; the event loop must
  // run meanwhile, so this program's own windows receive the keys too.
  using SettleWait = std::function<void(uint32_t ms)>;

  // The display is opened for each text: the given name, or $DISPLAY when
  // empty. Without a settle wait, WaitWithMessages is used.
  explicit XTestTyping(QByteArray displayName = {}, SettleWait settle = {});

  // False without a display or XTest, or when a character could not be
  // typed (the others still are). A text that arrives while another is
  // being typed is typed after it.
  bool TypeText(const QString& text) override;

  // How long the remapped keys stay in place after their key events.
  static constexpr uint32_t kSettleMs = 100;

 private:
  bool TypeNow(const QString& text);

  QByteArray displayName_;
  SettleWait settle_;
  bool typing_ = false;
  std::vector<QString> queued_;
};

}  // namespace q905
