// The item-line reader and the rest of the item set-up against any text.

#include "skin/ItemLine.h"
#include "skin/SkinFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const q905::RgbBitmap normal(37, 23);
  const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  if (auto item = q905::ParseItemLine(line)) {
    // Offsets from a damaged SCREEN section: large both ways.
    for (int offset : {0, -2147483647, 2147483647}) {
      auto button = q905::MakeItem(*item, normal, offset, -offset);
      if (button && button->ItemRect.right > normal.Width()) __builtin_trap();
    }
  }
  q905::ParseTransparentColour(line);
  return 0;
}
