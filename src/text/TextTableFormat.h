#pragma once
// The layout of a text table data file: one entry per line, each line the
// entry's three-digit index, a tab, then the text in UTF-8. Carrying the
// index on every line makes a missing or doubled line fail the build
// instead of silently shifting every later text by one.

#include <cstddef>
#include <string_view>

namespace q905 {

inline constexpr int TEXT_ENTRY_COUNT = 294;
inline constexpr std::size_t TEXT_INDEX_DIGITS = 3;

// True when the data holds exactly TEXT_ENTRY_COUNT lines numbered 000
// upwards, each ending in '\n', with no carriage return anywhere.
constexpr bool IsWellFormedTextTable(std::string_view data) {
  std::size_t pos = 0;
  for (int index = 0; index < TEXT_ENTRY_COUNT; ++index) {
    if (data.size() - pos < TEXT_INDEX_DIGITS + 1) return false;
    int number = 0;
    for (std::size_t d = 0; d < TEXT_INDEX_DIGITS; ++d) {
      const char c = data[pos + d];
      if (c < '0' || c > '9') return false;
      number = number * 10 + (c - '0');
    }
    if (number != index || data[pos + TEXT_INDEX_DIGITS] != '\t') return false;
    const std::size_t end = data.find('\n', pos);
    if (end == std::string_view::npos) return false;
    if (data.substr(pos, end - pos).find('\r') != std::string_view::npos) return false;
    pos = end + 1;
  }
  return pos == data.size();
}

}  // namespace q905
