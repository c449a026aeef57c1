// The SDK packet stream against any bytes: framed as the server frames a
// client's stream, each packet read as the server reads it.

#include "openrgb/SdkProtocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace q905::sdk;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  PacketFramer framer;
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    // Uneven pieces, as a socket delivers them.
    const qsizetype piece = std::min<qsizetype>(bytes.size() - pos, 1 + (uint8_t(bytes[pos]) % 23));
    pos += framer.Feed(QByteArrayView(bytes).sliced(pos, piece));
    while (auto frame = framer.Take()) {
      if (frame->payload.size() > qsizetype(MaxPayload(frame->header.id))) __builtin_trap();
      for (uint32_t version : {0u, 3u, 4u}) ParseModeUpdate(frame->payload, version);
      ParseLedUpdate(frame->header.id, frame->payload);
      ParseVersion(frame->payload);
      ParseName(frame->payload);
    }
    if (framer.Broken()) break;
  }
  return 0;
}
