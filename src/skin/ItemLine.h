#pragma once
// The item line of a skin file's BUTTONPOS section:
//   name,flags x,y,w,h[,a,b,c,d]
// read field by field the way the pattern "%[^,],%[^0-9]%d,%d,%d,%d,%d,%d,%d,%d"
// reads it: the flags run up to the first digit (so x has no sign), each
// later number may carry blanks and a sign before it, each comma follows its
// number directly, and reading stops at the first missing or malformed number.

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace q905 {

inline constexpr int MaxItemTextLength = 259;
inline constexpr int NotGiven = -32768;

struct ItemLine {
  QString name;
  QString flags;
  // x, y, w, h, a, b, c, d.
  std::array<int, 8> numbers = {0, 0, 0, 0, NotGiven, NotGiven, -1, -1};
  int numbersRead = 0;

  int X() const { return numbers[0]; }
  int Y() const { return numbers[1]; }
  int W() const { return numbers[2]; }
  int H() const { return numbers[3]; }
  int A() const { return numbers[4]; }
  int B() const { return numbers[5]; }
  int C() const { return numbers[6]; }
  int D() const { return numbers[7]; }
  bool Once() const { return flags.contains(QLatin1String("ONCE,")); }
};

// One "%d" conversion at pos: blanks, an optional sign, digits. On success
// pos moves past the number; a number outside the int range is malformed.
std::optional<int> ScanInt(QStringView text, qsizetype& pos);

// nullopt when the name or the flags are longer than MaxItemTextLength;
// otherwise the fields read so far (an empty name when the line has none).
std::optional<ItemLine> ParseItemLine(QStringView line);

}  // namespace q905
