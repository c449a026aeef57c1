#pragma once
// Typing text into whatever window has the keyboard focus, as if the user
// had typed it. The X server back end lives in platform/; the application
// only sees this interface.

#include <QString>

namespace q905 {

class TypingBackEnd {
 public:
  virtual ~TypingBackEnd() = default;
  // True when every character of the text was typed.
  virtual bool TypeText(const QString& text) = 0;
};

}  // namespace q905
