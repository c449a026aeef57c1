// The bitmap reader, the raw mask reader and the shape runs against any bytes.

#include "skin/BmpReader.h"
#include "skin/MaskShape.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so the sanitizer sees any read past the end.
  std::vector<uint8_t> bytes(data, data + size);
  std::span<const uint8_t> span(bytes.data(), bytes.size());
  if (auto picture = q905::DecodeBmp(span)) {
    if (picture->Width() > q905::MaxPictureSide || picture->Height() > q905::MaxPictureSide) __builtin_trap();
  }
  if (auto dib = q905::ReadRawDib(span)) q905::MaskRuns(*dib, 0xFFFFFF);
  return 0;
}
