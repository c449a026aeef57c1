// The JPEG path against any bytes: errors come back, the process goes on.

#include "skin/JpegReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  q905::DecodeJpeg(std::span<const uint8_t>(bytes.data(), bytes.size()));
  return 0;
}
