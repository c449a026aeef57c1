/*
 * Fixes the byte layout of a profile, so that saving and loading are plain copies with no
 * conversion. Texts go through the accessors, which bound them to their fields, while Image and
 * SetImage move just the parts meant for the keyboard. Setters and SetImage leave the record's
 * checksum as it was. After a change, update the sum of the changed part, then the record's, and
 * only then serialize, or ParseProfile turns the bytes down.
 */
#pragma once
// The 64861-byte record of one keyboard profile: the in-memory model, the
// content of a profile file and the source of the keyboard image.

#include "device/KeyboardLimits.h"
#include "macro/Bytes.h"
#include "macro/MacroRecord.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace q905 {

// Header byte positions.
namespace header_byte {
inline constexpr int GameMode = 0;
inline constexpr int GameOptions = 1;
inline constexpr int Brightness = 2;
inline constexpr int LightingChanged = 3;
inline constexpr int BasicColor = 4;
inline constexpr int EffectSpeed = 5;
inline constexpr int CurrentMode = 7;
// The effect of mode m is at Effect0 + m, so mode 3 uses byte 11, just before UserMode.
inline constexpr int Effect0 = 8;  // effects of modes 0..3 at 8..11
inline constexpr int UserMode = 12;
inline constexpr int UserLayer = 13;
inline constexpr int ChangeMarker = 17;
}  // namespace header_byte

// Positions without a name above still count here: they are summed, saved and copied like the
// others.
inline constexpr int ProfileSettingsSize = 18;

struct ProfileHeader {
  uint8_t settings[ProfileSettingsSize];
  Le16 checksum;

  void UpdateChecksum();
  bool ChecksumValid() const;
};

struct UserKeyTable {
  // One usage for each mode and key position: 4 modes of 48 two-byte entries make the 384 bytes
  // that the checksum covers.
  Le16 usage[ModeCount][KeyPositionCount];
  Le16 checksum;

  void UpdateChecksum();
  bool ChecksumValid() const;
};

struct KeyActionBlock {
  // The image fills the 254 bytes before the checksum, which rounds a block to 256.
  ActionImage image;
  Le16 checksum;

  void UpdateChecksum();
  bool ChecksumValid() const;
};

// The three parts of a profile that carry a keyboard address.
struct KeyboardImage {
  ProfileHeader header;
  UserKeyTable userKeys;
  KeyActionBlock blocks[ModeCount][MacroKeyCount];
};

// The order of the fields is the file format. Moving, resizing or inserting one shifts all that
// follow and makes existing profile files unreadable.
struct ProfileRecord {
  Le16 name[ProfileNameUnits];
  Le16 gamePath[PathUnits];
  MacroRecord keys[ModeCount][MacroKeyCount];
  Le16 launchPaths[ModeCount][MacroKeyCount][PathUnits];
  Le16 sendStrings[ModeCount][MacroKeyCount][PathUnits];
  KeyActionBlock blocks[ModeCount][MacroKeyCount];
  ProfileHeader header;
  UserKeyTable userKeys;
  Le32 repeatDelay;  // 0..MaxRepeatDelay
  Le32 repeatSpeed;  // 0..MaxRepeatSpeed
  uint8_t userColor;
  Le16 checksum;

  QString Name() const { return ReadUtf16Field(name, ProfileNameMaxChars); }
  void SetName(const QString& text) { WriteUtf16Field(name, ProfileNameUnits, ProfileNameMaxChars, text); }
  QString GamePath() const { return ReadUtf16Field(gamePath, PathMaxChars); }
  void SetGamePath(const QString& text) { WriteUtf16Field(gamePath, PathUnits, PathMaxChars, text); }

  void UpdateChecksum();
  bool ChecksumValid() const;

  // The keyboard image parts (header, user key table, action blocks).
  KeyboardImage Image() const;
  void SetImage(const KeyboardImage& image);
};

// The raw memcpy in parsing and serializing, and offsetof, are well defined only for such a type.
static_assert(std::is_trivially_copyable_v<ProfileRecord> && std::is_standard_layout_v<ProfileRecord>);
static_assert(sizeof(ProfileHeader) == 20 && offsetof(ProfileHeader, checksum) == 18);
static_assert(sizeof(UserKeyTable) == 386 && offsetof(UserKeyTable, checksum) == 384);
static_assert(sizeof(KeyActionBlock) == 256 && offsetof(KeyActionBlock, checksum) == 254);
// The image has no padding: 4 modes of 6 blocks at 256 bytes are the 6144.
static_assert(sizeof(KeyboardImage) == 20 + 386 + 6144);
static_assert(offsetof(ProfileRecord, name) == 0);
static_assert(offsetof(ProfileRecord, gamePath) == 42);
static_assert(offsetof(ProfileRecord, keys) == 1084);
// The mode is the outer index: 6 keys of 300 bytes make the step of 1800 from one mode to the
// next.
static_assert(offsetof(ProfileRecord, keys[1][0]) == 1084 + 1800);
static_assert(offsetof(ProfileRecord, keys[0][1]) == 1084 + 300);
static_assert(offsetof(ProfileRecord, launchPaths) == 8284);
static_assert(offsetof(ProfileRecord, launchPaths[1][0]) == 8284 + 6252);
static_assert(offsetof(ProfileRecord, launchPaths[0][1]) == 8284 + 1042);
static_assert(offsetof(ProfileRecord, sendStrings) == 33292);
static_assert(offsetof(ProfileRecord, blocks) == 58300);
static_assert(offsetof(ProfileRecord, blocks[1][0]) == 58300 + 1536);
static_assert(offsetof(ProfileRecord, blocks[0][1]) == 58300 + 256);
static_assert(offsetof(ProfileRecord, header) == 64444);
static_assert(offsetof(ProfileRecord, userKeys) == 64464);
static_assert(offsetof(ProfileRecord, userKeys.usage[1][0]) == 64464 + 96);
static_assert(offsetof(ProfileRecord, repeatDelay) == 64850);
static_assert(offsetof(ProfileRecord, repeatSpeed) == 64854);
static_assert(offsetof(ProfileRecord, userColor) == 64858);
// The odd offset shows that Le16 needs no alignment; a plain uint16_t here would bring in padding.
static_assert(offsetof(ProfileRecord, checksum) == 64859);
static_assert(sizeof(ProfileRecord) == 64861);

inline constexpr qsizetype ProfileFileSize = qsizetype(sizeof(ProfileRecord));

// The record's byte image, and a record from bytes that are exactly a valid
// profile file (length and checksum).
QByteArray SerializeProfile(const ProfileRecord& record);
std::optional<ProfileRecord> ParseProfile(const QByteArray& bytes);

}  // namespace q905
