#pragma once
// The game profile manager's data: the selected profile, then the
// profiles' names (ProfileNameMaxChars characters) and game program paths
// (PathMaxChars characters), zero-terminated UTF-16 fields of fixed size,
// 5424 bytes in all.

#include "device/KeyboardLimits.h"

#include <QString>

#include <array>
#include <cstdint>

namespace q905 {

struct ProfileArea {
  int32_t selected = 0;
  std::array<std::array<char16_t, ProfileNameUnits>, ProfileCount> names{};
  std::array<std::array<char16_t, PathUnits>, ProfileCount> paths{};

  // Out-of-range profiles read as empty and are not written.
  QString Name(int p) const;
  QString Path(int p) const;
  // The field is cleared, then takes the first characters it holds.
  void SetName(int p, const QString& text);
  void SetPath(int p, const QString& text);
};

static_assert(sizeof(ProfileArea) == 5424);

}  // namespace q905
