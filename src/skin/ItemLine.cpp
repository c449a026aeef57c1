/*
 * Splits one line of text into a name, flags and up to eight numbers. ParseItemLine walks a single
 * position forward and hands it to ScanInt, which moves it only on success. A malformed number
 * therefore ends the scan but keeps what was read before it.
 */
#include "skin/ItemLine.h"

#include <limits>

namespace q905 {
namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }

}  // namespace

std::optional<int> ScanInt(QStringView s, qsizetype& pos) {
  qsizetype p = pos;
  while (p < s.size() && IsBlank(s[p])) ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == u'-' || s[p] == u'+')) negative = s[p++] == u'-';
  if (p >= s.size() || !IsDigit(s[p])) return std::nullopt;
  // The bound inside the loop is one above the int maximum so that -2147483648 gets through;
  // +2147483648 also leaves the loop and is refused by the check after it.
  long long value = 0;
  while (p < s.size() && IsDigit(s[p])) {
    value = value * 10 + (s[p].unicode() - u'0');
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    ++p;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return std::nullopt;
  pos = p;
  return static_cast<int>(value);
}

std::optional<ItemLine> ParseItemLine(QStringView line) {
  ItemLine item;
  qsizetype pos = 0;
  while (pos < line.size() && line[pos] != u',') ++pos;
  if (pos > MaxItemTextLength) return std::nullopt;
  item.name = line.left(pos).toString();
  if (pos == 0 || pos >= line.size()) return item;  // no name, or no comma after it
  ++pos;

  const qsizetype flagsStart = pos;
  while (pos < line.size() && !IsDigit(line[pos])) ++pos;
  if (pos - flagsStart > MaxItemTextLength) return std::nullopt;
  item.flags = line.mid(flagsStart, pos - flagsStart).toString();

  // For "ok,F10,20,x" this stores 10 and 20, sets numbersRead to 2 and leaves the other defaults.
  for (int i = 0; i < 8; ++i) {
    if (i > 0) {
      if (pos >= line.size() || line[pos] != u',') break;
      ++pos;
    }
    auto value = ScanInt(line, pos);
    if (!value) break;
    item.numbers[i] = *value;
    item.numbersRead = i + 1;
  }
  return item;
}

}  // namespace q905
