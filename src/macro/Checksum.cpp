/*
 * Adds the bytes to the seed and returns the low 16 bits.
 */
#include "macro/Checksum.h"

namespace q905 {

uint16_t SeededSum16(const void* data, size_t size, uint16_t seed) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t sum = seed;
  for (size_t i = 0; i < size; ++i) sum += bytes[i];
  return uint16_t(sum);
}

}  // namespace q905
