#pragma once
// JPEG decoding through libjpeg's IJG interface, in its fast mode. Decoder
// errors come back as nullopt; they never end the process.

#include "skin/Bitmap.h"

#include <optional>
#include <span>

namespace q905 {

// Fast is the integer transform skins are decoded with; Accurate is the
// exact transform, for comparisons with reference decodes.
enum class JpegSpeed { Fast, Accurate };

// Grey, RGB/YCbCr, CMYK and YCCK files; nullopt for damaged or truncated
// data and for pictures above 8192 x 8192.
std::optional<RgbBitmap> DecodeJpeg(std::span<const uint8_t> bytes, JpegSpeed speed = JpegSpeed::Fast);

}  // namespace q905
