#include "skin/JpegReader.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <algorithm>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace q905 {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return;
// jumping back to the decoder's entry turns them into a failed result.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* mgr = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(mgr->jump, 1);
}

// Corrupt-data warnings (level -1) mean the picture would come out partly
// made up, e.g. a truncated file padded with grey; such a file is refused.
// Stray bytes between markers leave the picture whole and are let pass.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code != JWRN_EXTRANEOUS_DATA) OnError(cinfo);
}

void OnOutput(j_common_ptr) {}

// Everything the decoder touches after setjmp lives here, reached through a
// pointer that does not change, so a longjmp leaves it in a defined state.
struct DecodeState {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  RgbBitmap out;
  std::vector<uint8_t> line;
  bool created = false;
};

bool Decode(DecodeState* s, const uint8_t* data, size_t size, JpegSpeed speed) {
  s->cinfo.err = jpeg_std_error(&s->err.base);
  s->err.base.error_exit = OnError;
  s->err.base.emit_message = OnMessage;
  s->err.base.output_message = OnOutput;
  if (setjmp(s->err.jump)) return false;

  jpeg_create_decompress(&s->cinfo);
  s->created = true;
  jpeg_mem_src(&s->cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (s->cinfo.image_width < 1 || s->cinfo.image_height < 1 || s->cinfo.image_width > unsigned(MaxPictureSide) ||
      s->cinfo.image_height > unsigned(MaxPictureSide))
    return false;

  const bool cmyk = s->cinfo.jpeg_color_space == JCS_CMYK || s->cinfo.jpeg_color_space == JCS_YCCK;
  s->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // The fast integer transform is the speed mode. Chroma keeps the smooth
  // upsampling: box upsampling shifts colours by more than half their range
  // at sharp chroma edges of 4:2:0 files, and costs no time worth saving.
  s->cinfo.dct_method = speed == JpegSpeed::Fast ? JDCT_IFAST : JDCT_ISLOW;
  s->cinfo.do_fancy_upsampling = TRUE;
  s->cinfo.mem->max_memory_to_use = 256L * 1024 * 1024;
  jpeg_start_decompress(&s->cinfo);

  const int w = int(s->cinfo.output_width), h = int(s->cinfo.output_height);
  const int comps = s->cinfo.output_components;
  if ((cmyk && comps != 4) || (!cmyk && comps != 3)) return false;
  s->out = RgbBitmap(w, h);
  if (s->out.IsEmpty()) return false;
  s->line.resize(size_t(w) * comps);
  while (s->cinfo.output_scanline < s->cinfo.output_height) {
    const int y = int(s->cinfo.output_scanline);
    JSAMPROW row = s->line.data();
    if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1) return false;
    uint8_t* dst = s->out.Row(y);
    if (!cmyk) {
      std::copy_n(s->line.data(), size_t(w) * 3, dst);
      continue;
    }
    // Adobe writes CMYK inverted, which is what libjpeg hands back; plain
    // CMYK is inverted here to match.
    const bool inverted = s->cinfo.saw_Adobe_marker;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = s->line.data() + 4 * x;
      int c = p[0], m = p[1], yy = p[2], k = p[3];
      if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        yy = 255 - yy;
        k = 255 - k;
      }
      dst[3 * x] = uint8_t((c * k + 127) / 255);
      dst[3 * x + 1] = uint8_t((m * k + 127) / 255);
      dst[3 * x + 2] = uint8_t((yy * k + 127) / 255);
    }
  }
  jpeg_finish_decompress(&s->cinfo);
  return true;
}

}  // namespace

std::optional<RgbBitmap> DecodeJpeg(std::span<const uint8_t> bytes, JpegSpeed speed) {
  if (bytes.size() < 4) return std::nullopt;
  auto state = std::make_unique<DecodeState>();
  const bool ok = Decode(state.get(), bytes.data(), bytes.size(), speed);
  if (state->created) jpeg_destroy_decompress(&state->cinfo);
  if (!ok) return std::nullopt;
  return std::move(state->out);
}

}  // namespace q905
