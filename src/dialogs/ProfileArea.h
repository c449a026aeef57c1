#pragma once
// The game profile manager's data: the selected profile, then the five
// profile names (20 characters) and game program paths (520 characters),
// zero-terminated UTF-16 fields of fixed size, 5424 bytes in all.

#include <QString>

#include <array>
#include <cstdint>

namespace q905 {

inline constexpr int ProfileAreaProfiles = 5;
inline constexpr int ProfileAreaNameChars = 20;
inline constexpr int ProfileAreaPathChars = 520;

struct ProfileArea {
  int32_t selected = 0;
  std::array<std::array<char16_t, ProfileAreaNameChars + 1>, ProfileAreaProfiles> names{};
  std::array<std::array<char16_t, ProfileAreaPathChars + 1>, ProfileAreaProfiles> paths{};

  // Out-of-range profiles read as empty and are not written.
  QString Name(int p) const;
  QString Path(int p) const;
  // The field is cleared, then takes the first 20 (520) characters.
  void SetName(int p, const QString& text);
  void SetPath(int p, const QString& text);
};

static_assert(sizeof(ProfileArea) == 5424);

}  // namespace q905
