/*
 * Computes and checks a profile's checksums, and copies records to and from file bytes and
 * keyboard image parts. The header, the user key table and each action block sum their own bytes,
 * and the record's sum covers those sums too, so inner sums must be updated before the outer one.
 * No copy here updates a sum.
 */
#include "keyboard/ProfileRecord.h"

#include "macro/Checksum.h"

#include <cstring>

namespace q905 {

void ProfileHeader::UpdateChecksum() { checksum.Set(Checksum16(settings, sizeof(settings))); }
bool ProfileHeader::ChecksumValid() const { return checksum.Get() == Checksum16(settings, sizeof(settings)); }

void UserKeyTable::UpdateChecksum() { checksum.Set(Checksum16(usage, sizeof(usage))); }
bool UserKeyTable::ChecksumValid() const { return checksum.Get() == Checksum16(usage, sizeof(usage)); }

void KeyActionBlock::UpdateChecksum() { checksum.Set(Checksum16(&image, sizeof(image))); }
bool KeyActionBlock::ChecksumValid() const { return checksum.Get() == Checksum16(&image, sizeof(image)); }

// The checksum is the last field, so its offset is the count of bytes summed: 64859 of 64861.
void ProfileRecord::UpdateChecksum() { checksum.Set(Checksum16(this, offsetof(ProfileRecord, checksum))); }
bool ProfileRecord::ChecksumValid() const {
  return checksum.Get() == Checksum16(this, offsetof(ProfileRecord, checksum));
}

KeyboardImage ProfileRecord::Image() const {
  KeyboardImage image{};
  image.header = header;
  image.userKeys = userKeys;
  std::memcpy(image.blocks, blocks, sizeof(blocks));
  return image;
}

void ProfileRecord::SetImage(const KeyboardImage& image) {
  header = image.header;
  userKeys = image.userKeys;
  std::memcpy(blocks, image.blocks, sizeof(blocks));
}

QByteArray SerializeProfile(const ProfileRecord& record) {
  return QByteArray(reinterpret_cast<const char*>(&record), sizeof(record));
}

std::optional<ProfileRecord> ParseProfile(const QByteArray& bytes) {
  // The length test comes first, so the copy below reads neither past a short file nor part of a
  // long one.
  if (bytes.size() != ProfileFileSize) return std::nullopt;
  ProfileRecord record{};
  std::memcpy(&record, bytes.constData(), sizeof(record));
  if (!record.ChecksumValid()) return std::nullopt;
  return record;
}

}  // namespace q905
