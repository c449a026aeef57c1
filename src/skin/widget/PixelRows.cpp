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
// the loop stops while a full load still lies inside the row, and the last
// four pixels come from one load that ends at the row's last byte.
__attribute__((target("ssse3"))) void Ssse3(const uint8_t* from, uint32_t* to, int count) {
  if (count < 6) {
    Scalar(from, to, count);
    return;
  }
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  int x = 0;
  for (; x + 6 <= count; x += 4) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x * 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_or_si128(_mm_shuffle_epi8(in, order), alpha));
  }
  if (x == count) return;
  const __m128i lastOrder = _mm_setr_epi8(6, 5, 4, -1, 9, 8, 7, -1, 12, 11, 10, -1, 15, 14, 13, -1);
  const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + count * 3 - 16));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + count - 4), _mm_or_si128(_mm_shuffle_epi8(in, lastOrder), alpha));
  // At most one pixel lies before the last four.
  if (count - x > 4) Scalar(from + x * 3, to + x, 1);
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
