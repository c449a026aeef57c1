#include "text/TextState.h"

namespace q905 {

TextState& GetTextState() {
  static TextState state;
  return state;
}

}  // namespace q905
