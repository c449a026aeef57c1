/*
 * Falls back to one process-wide state that starts without a table.
 */
#include "text/TextState.h"

#include "sys/Installed.h"

namespace q905 {

TextState& GetTextState() {
  static TextState own;
  return Installed<TextState>::GetOr(own);
}

}  // namespace q905
