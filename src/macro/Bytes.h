#pragma once
// Little-endian fields for fixed-layout records. Every field type has the
// size of its bytes and alignment 1, so a record built from them has no
// padding and the same byte image on every host.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace q905 {

struct Le16 {
  uint8_t b[2];

  uint16_t Get() const { return uint16_t(b[0] | (b[1] << 8)); }
  void Set(uint16_t v) {
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
  }
};

struct Le32 {
  uint8_t b[4];

  int32_t Get() const {
    return int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
  }
  void Set(int32_t v) {
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(u >> (8 * i));
  }
};

static_assert(sizeof(Le16) == 2 && alignof(Le16) == 1);
static_assert(sizeof(Le32) == 4 && alignof(Le32) == 1);

// The text of a zero-terminated UTF-16 field of `capacity` units; a field
// without a terminator ends at its capacity, never beyond.
inline QString ReadUtf16Field(const Le16* units, int capacity) {
  QString text;
  for (int i = 0; i < capacity; ++i) {
    const uint16_t u = units[i].Get();
    if (u == 0) break;
    text.append(QChar(u));
  }
  return text;
}

// Clears the field and stores at most `maxUnits` units of the text (cut),
// always leaving the unit after them zero. maxUnits must be below capacity.
inline void WriteUtf16Field(Le16* units, int capacity, int maxUnits, const QString& text) {
  for (int i = 0; i < capacity; ++i) units[i].Set(0);
  const int n = std::min<int>(int(text.size()), std::min(maxUnits, capacity - 1));
  for (int i = 0; i < n; ++i) units[i].Set(text.at(i).unicode());
}

}  // namespace q905
