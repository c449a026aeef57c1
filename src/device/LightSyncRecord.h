#pragma once
// The light synchronisation settings the shell hands to every lighting
// device: 48 bytes, little-endian, as stored in the config folder.

#include <array>
#include <cstddef>
#include <cstdint>

namespace q905 {

inline constexpr size_t LightSyncRecordSize = 48;
inline constexpr int LightSyncDeviceTypes = 8;  // keyboard, mouse, mouse pad, headset, speaker, chassis, fan, hub
inline constexpr uint32_t LightSyncEmptyColour = 0xFFFFFFFF;

struct LightSyncRecord {
  uint8_t effect = 1;    // 0 all light, 1 breathe, 2 colorful cycle, 3 light trails
  uint8_t modeFlag = 0;  // 1: multi-colour
  uint8_t brightness = 3;
  uint8_t speed = 3;
  uint32_t deviceMask = 0;       // bit n: device type n takes part
  uint32_t colour = 0x00FF0000;  // red in the low byte
  std::array<uint32_t, 9> userColours = {0x000000FF, 0x00007FFF, 0x0000FFFF, 0x0000FF00, 0x00FFFF00,
                                         0x00FF0000, 0x00FF00FF, 0x00FFFFFF, 0x00000000};

  std::array<uint8_t, LightSyncRecordSize> Bytes() const;
  static LightSyncRecord FromBytes(const uint8_t* bytes);
  bool operator==(const LightSyncRecord&) const = default;
};

inline std::array<uint8_t, LightSyncRecordSize> LightSyncRecord::Bytes() const {
  std::array<uint8_t, LightSyncRecordSize> out{};
  auto put = [&out](size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
  };
  out[0] = effect;
  out[1] = modeFlag;
  out[2] = brightness;
  out[3] = speed;
  put(4, deviceMask);
  put(8, colour);
  for (size_t i = 0; i < userColours.size(); ++i) put(12 + 4 * i, userColours[i]);
  return out;
}

inline LightSyncRecord LightSyncRecord::FromBytes(const uint8_t* bytes) {
  auto get = [bytes](size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
  };
  LightSyncRecord r;
  r.effect = bytes[0];
  r.modeFlag = bytes[1];
  r.brightness = bytes[2];
  r.speed = bytes[3];
  r.deviceMask = get(4);
  r.colour = get(8);
  for (size_t i = 0; i < r.userColours.size(); ++i) r.userColours[i] = get(12 + 4 * i);
  return r;
}

}  // namespace q905
