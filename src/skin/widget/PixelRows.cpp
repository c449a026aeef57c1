#include "skin/widget/PixelRows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define Q905_ROWS_SSSE3 1
#endif

namespace q905 {
namespace {

void Scalar(const uint8_t* from, uint32_t* to, int count) {
  for (int x = 0; x < count; ++x, from += 3)
    to[x] = 0xFF000000u | (uint32_t(from[0]) << 16) | (uint32_t(from[1]) << 8) | from[2];
}

#ifdef Q905_ROWS_SSSE3
// Four pixels per shuffle; each load reads 16 bytes of which 12 are used, so
// the loop stops while a full load still lies inside the row.
__attribute__((target("ssse3"))) void Ssse3(const uint8_t* from, uint32_t* to, int count) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  int x = 0;
  for (; x + 6 <= count; x += 4, from += 12) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_or_si128(_mm_shuffle_epi8(in, order), alpha));
  }
  Scalar(from, to + x, count - x);
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace

void Rgb888ToRgb32(const uint8_t* from, uint32_t* to, int count) {
#ifdef Q905_ROWS_SSSE3
  if (HasSsse3()) {
    Ssse3(from, to, count);
    return;
  }
#endif
  Scalar(from, to, count);
}

}  // namespace q905
