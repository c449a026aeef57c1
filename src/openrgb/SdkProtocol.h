#pragma once
// The OpenRGB SDK network protocol: a 16-byte header ("ORGB", device index,
// packet id, payload size, little-endian) and the payloads this server reads
// and writes. Pure functions over bytes, so the layout is tested byte by byte
// and the parser can be fuzzed.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace q905::sdk {

inline constexpr int HeaderSize = 16;
// The highest protocol version served; a client gets the lower of its and this.
inline constexpr uint32_t ServerProtocolVersion = 4;

enum PacketId : uint32_t {
  RequestControllerCount = 0,
  RequestControllerData = 1,
  RequestProtocolVersion = 40,
  SetClientName = 50,
  DeviceListUpdated = 100,
  RequestProfileList = 150,
  RequestSaveProfile = 151,
  RequestLoadProfile = 152,
  RequestDeleteProfile = 153,
  ResizeZone = 1000,
  UpdateLeds = 1050,
  UpdateZoneLeds = 1051,
  UpdateSingleLed = 1052,
  SetCustomMode = 1100,
  UpdateMode = 1101,
  SaveMode = 1102,
};

// Mode flags and colour modes of the mode data block.
enum ModeFlag : uint32_t {
  HasSpeed = 1u << 0,
  HasBrightness = 1u << 4,
  HasModeSpecificColor = 1u << 6,
  HasRandomColor = 1u << 7,
  ManualSave = 1u << 8,
};
enum ColorMode : uint32_t { ColorNone = 0, ColorPerLed = 1, ColorModeSpecific = 2, ColorRandom = 3 };
inline constexpr int32_t DeviceTypeKeyboard = 5;
inline constexpr int32_t ZoneTypeSingle = 0;

struct Header {
  uint32_t device = 0;
  uint32_t id = 0;
  uint32_t size = 0;
  bool operator==(const Header&) const = default;
};

// The header at the start of the bytes; none when fewer than 16 bytes are
// given or the magic is wrong.
std::optional<Header> ParseHeader(QByteArrayView bytes);
// The largest payload a packet of the id can need; a larger size field
// closes the connection before its payload is read.
uint32_t MaxPayload(uint32_t id);
// Splits a byte stream into packets, holding at most one packet's bytes.
// A wrong magic or a size beyond the id's bound breaks the stream for good.
class PacketFramer {
 public:
  struct Frame {
    Header header;
    QByteArray payload;
  };
  // Takes bytes up to the end of the packet being read; returns how many it
  // took (none once broken or while a whole packet waits to be taken).
  qsizetype Feed(QByteArrayView bytes);
  // The packet read whole, once.
  std::optional<Frame> Take();
  bool Broken() const { return broken_; }
  // How many bytes the packet being read still needs.
  qsizetype Wanted() const;

 private:
  QByteArray buffer_;
  std::optional<Header> header_;
  bool ready_ = false;
  bool broken_ = false;
};

// A whole packet: header and payload.
QByteArray Packet(uint32_t device, uint32_t id, QByteArrayView payload = {});
QByteArray UInt32(uint32_t value);

// Colours are 0x00BBGGRR: red in the low byte.
struct Mode {
  QString name;
  int32_t value = 0;
  uint32_t flags = 0;
  uint32_t speedMin = 0, speedMax = 0, brightnessMin = 0, brightnessMax = 0;
  uint32_t colorsMin = 0, colorsMax = 0;
  uint32_t speed = 0, brightness = 0, direction = 0, colorMode = ColorNone;
  std::vector<uint32_t> colors;
};

struct Controller {
  int32_t type = DeviceTypeKeyboard;
  QString name, vendor, description, version, serial, location;
  int32_t activeMode = 0;
  std::vector<Mode> modes;
  // One zone of one LED.
  QString zoneName, ledName;
  uint32_t ledColor = 0;
};

// The controller data block of REQUEST_CONTROLLER_DATA, with its leading
// total size, in the layout of the protocol version.
QByteArray WriteControllerData(const Controller& controller, uint32_t protocol);

// What UPDATEMODE and SAVEMODE carry of a mode.
struct ModeUpdate {
  int32_t index = 0;
  uint32_t speed = 0, colorMode = ColorNone;
  std::optional<uint32_t> brightness;  // from protocol 3 on
  std::optional<uint32_t> color;       // the first colour, when the mode has one
  bool operator==(const ModeUpdate&) const = default;
};
// None when the payload is malformed: short, its sizes inconsistent.
std::optional<ModeUpdate> ParseModeUpdate(QByteArrayView payload, uint32_t protocol);
// The first colour of UPDATELEDS, UPDATEZONELEDS or UPDATESINGLELED; an
// update of no colour gives an empty optional inside a parsed answer.
struct LedUpdate {
  std::optional<uint32_t> color;
};
std::optional<LedUpdate> ParseLedUpdate(uint32_t id, QByteArrayView payload);
// A client's protocol version from REQUEST_PROTOCOL_VERSION; a client of
// version 0 sends none.
std::optional<uint32_t> ParseVersion(QByteArrayView payload);
// A null-terminated or plain string, cut at the first null.
QString ParseName(QByteArrayView payload);

// The profile list answer: an empty list.
QByteArray EmptyProfileList();

}  // namespace q905::sdk
