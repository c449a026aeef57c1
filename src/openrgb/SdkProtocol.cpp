#include "openrgb/SdkProtocol.h"

#include <algorithm>
#include <cstring>

namespace q905::sdk {
namespace {

// A bounded little-endian reader: every read past the end fails the whole parse.
class Reader {
 public:
  explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
  bool Ok() const { return ok_; }
  qsizetype Left() const { return ok_ ? bytes_.size() - pos_ : 0; }
  uint32_t U32() { return uint32_t(Take(4)); }
  uint16_t U16() { return uint16_t(Take(2)); }
  void Skip(qsizetype n) {
    if (n < 0 || Left() < n)
      ok_ = false;
    else
      pos_ += n;
  }

 private:
  uint64_t Take(int n) {
    if (Left() < n) {
      ok_ = false;
      return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < n; ++i) value |= uint64_t(uint8_t(bytes_[pos_ + i])) << (8 * i);
    pos_ += n;
    return value;
  }
  QByteArrayView bytes_;
  qsizetype pos_ = 0;
  bool ok_ = true;
};

void Put32(QByteArray& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}
void Put16(QByteArray& out, uint16_t value) {
  out.append(char(value & 0xFF));
  out.append(char(value >> 8));
}
// Length including the terminating null, the bytes, the null.
void PutString(QByteArray& out, const QString& text) {
  const QByteArray bytes = text.toUtf8().left(0xFFFE);
  Put16(out, uint16_t(bytes.size() + 1));
  out.append(bytes);
  out.append('\0');
}

void PutMode(QByteArray& out, const Mode& mode, uint32_t protocol) {
  PutString(out, mode.name);
  Put32(out, uint32_t(mode.value));
  Put32(out, mode.flags);
  Put32(out, mode.speedMin);
  Put32(out, mode.speedMax);
  if (protocol >= 3) {
    Put32(out, mode.brightnessMin);
    Put32(out, mode.brightnessMax);
  }
  Put32(out, mode.colorsMin);
  Put32(out, mode.colorsMax);
  Put32(out, mode.speed);
  if (protocol >= 3) Put32(out, mode.brightness);
  Put32(out, mode.direction);
  Put32(out, mode.colorMode);
  Put16(out, uint16_t(mode.colors.size()));
  for (uint32_t color : mode.colors) Put32(out, color);
}

}  // namespace

std::optional<Header> ParseHeader(QByteArrayView bytes) {
  if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), "ORGB", 4) != 0) return std::nullopt;
  Reader reader(bytes.sliced(4, 12));
  Header header;
  header.device = reader.U32();
  header.id = reader.U32();
  header.size = reader.U32();
  return header;
}

uint32_t MaxPayload(uint32_t id) {
  switch (id) {
    case RequestControllerCount:
    case RequestControllerData:
    case RequestProtocolVersion:
    case RequestProfileList:
    case ResizeZone:
    case UpdateSingleLed:
    case SetCustomMode:
    case DeviceListUpdated: return 16;
    case SetClientName:
    case RequestSaveProfile:
    case RequestLoadProfile:
    case RequestDeleteProfile: return 1024;
    case UpdateLeds:
    case UpdateZoneLeds:
      // Size, zone, count and up to 1024 colours, for clients that send a
      // frame of a larger layout.
      return 4 + 4 + 2 + 4 * 1024;
    case UpdateMode:
    case SaveMode: return 4096;
    default: return 4096;  // unknown ids are read and ignored
  }
}

qsizetype PacketFramer::Wanted() const {
  if (broken_ || ready_) return 0;
  const qsizetype total = header_ ? HeaderSize + qsizetype(header_->size) : HeaderSize;
  return total - buffer_.size();
}

qsizetype PacketFramer::Feed(QByteArrayView bytes) {
  qsizetype taken = 0;
  while (!broken_ && !ready_ && taken < bytes.size()) {
    const qsizetype step = std::min(Wanted(), bytes.size() - taken);
    buffer_.append(bytes.data() + taken, step);
    taken += step;
    if (Wanted() > 0) break;
    if (!header_) {
      header_ = ParseHeader(buffer_);
      if (!header_ || header_->size > MaxPayload(header_->id)) {
        broken_ = true;
        buffer_.clear();
        break;
      }
    }
    if (Wanted() == 0) ready_ = true;
  }
  return taken;
}

std::optional<PacketFramer::Frame> PacketFramer::Take() {
  if (!ready_) return std::nullopt;
  Frame frame{*header_, buffer_.mid(HeaderSize)};
  buffer_.clear();
  header_.reset();
  ready_ = false;
  return frame;
}

QByteArray UInt32(uint32_t value) {
  QByteArray out;
  Put32(out, value);
  return out;
}

QByteArray Packet(uint32_t device, uint32_t id, QByteArrayView payload) {
  QByteArray out("ORGB", 4);
  Put32(out, device);
  Put32(out, id);
  Put32(out, uint32_t(payload.size()));
  out.append(payload.data(), payload.size());
  return out;
}

QByteArray WriteControllerData(const Controller& c, uint32_t protocol) {
  QByteArray out;
  Put32(out, 0);  // total size, filled in below
  Put32(out, uint32_t(c.type));
  PutString(out, c.name);
  if (protocol >= 1) PutString(out, c.vendor);
  PutString(out, c.description);
  PutString(out, c.version);
  PutString(out, c.serial);
  PutString(out, c.location);
  Put16(out, uint16_t(c.modes.size()));
  Put32(out, uint32_t(c.activeMode));
  for (const Mode& mode : c.modes) PutMode(out, mode, protocol);
  Put16(out, 1);  // zones
  PutString(out, c.zoneName);
  Put32(out, uint32_t(ZoneTypeSingle));
  Put32(out, 1);                     // leds min
  Put32(out, 1);                     // leds max
  Put32(out, 1);                     // leds count
  Put16(out, 0);                     // no matrix map
  if (protocol >= 4) Put16(out, 0);  // no segments
  Put16(out, 1);                     // leds
  PutString(out, c.ledName);
  Put32(out, 0);  // led value
  Put16(out, 1);  // colours
  Put32(out, c.ledColor);
  const QByteArray size = UInt32(uint32_t(out.size()));
  out.replace(0, 4, size);
  return out;
}

std::optional<ModeUpdate> ParseModeUpdate(QByteArrayView payload, uint32_t protocol) {
  Reader r(payload);
  const uint32_t dataSize = r.U32();
  ModeUpdate update;
  update.index = int32_t(r.U32());
  r.Skip(r.U16());  // name
  r.U32();          // value
  r.U32();          // flags
  r.U32();          // speed min
  r.U32();          // speed max
  if (protocol >= 3) {
    r.U32();  // brightness min
    r.U32();  // brightness max
  }
  r.U32();  // colours min
  r.U32();  // colours max
  update.speed = r.U32();
  if (protocol >= 3) update.brightness = r.U32();
  r.U32();  // direction
  update.colorMode = r.U32();
  const uint16_t colors = r.U16();
  if (colors > 0) update.color = r.U32();
  if (colors > 1) r.Skip(qsizetype(colors - 1) * 4);
  if (!r.Ok() || dataSize > uint32_t(payload.size())) return std::nullopt;
  return update;
}

std::optional<LedUpdate> ParseLedUpdate(uint32_t id, QByteArrayView payload) {
  Reader r(payload);
  LedUpdate update;
  if (id == UpdateSingleLed) {
    r.U32();  // LED index: there is one LED
    update.color = r.U32();
    return r.Ok() ? std::optional(update) : std::nullopt;
  }
  if (id != UpdateLeds && id != UpdateZoneLeds) return std::nullopt;
  const uint32_t dataSize = r.U32();
  if (id == UpdateZoneLeds) r.U32();  // zone index: there is one zone
  const uint16_t colors = r.U16();
  if (colors > 0) update.color = r.U32();
  if (colors > 1) r.Skip(qsizetype(colors - 1) * 4);
  if (!r.Ok() || dataSize > uint32_t(payload.size())) return std::nullopt;
  return update;
}

std::optional<uint32_t> ParseVersion(QByteArrayView payload) {
  Reader r(payload);
  const uint32_t version = r.U32();
  return r.Ok() ? std::optional(version) : std::nullopt;
}

QString ParseName(QByteArrayView payload) {
  const qsizetype end = payload.indexOf('\0');
  return QString::fromUtf8(end < 0 ? payload : payload.first(end));
}

QByteArray EmptyProfileList() {
  QByteArray out = UInt32(6);
  Put16(out, 0);
  return out;
}

}  // namespace q905::sdk
