// The status lines of a profile whose fields hold what no dialog writes: a
// profile file is outside input, and status shows whatever it holds.

#include "cli/ProfileStatus.h"

#include "keyboard/KeyboardModel.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

namespace q905::cli {
namespace {

std::string Line(const QString& text, const QString& name) {
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.startsWith(name + QStringLiteral(": "))) return line.mid(name.size() + 2).toStdString();
  return "<missing>";
}

TEST(ProfileStatus, FieldsOutOfTheirRangesAreShownAsTheyAre) {
  KeyboardModel model;
  ProfileRecord& profile = model.Profile(2);
  profile.repeatDelay.Set(std::numeric_limits<int32_t>::max());
  profile.repeatSpeed.Set(std::numeric_limits<int32_t>::min());
  profile.header.settings[header_byte::CurrentMode] = 255;
  profile.header.settings[header_byte::Effect0] = 7;
  profile.header.settings[header_byte::BasicColor] = 255;

  QString text;
  QTextStream out(&text);
  WriteProfileStatus(model, 2, true, out);
  out.flush();

  EXPECT_EQ(Line(text, "active profile"), "3 (PROFILE3)");
  EXPECT_EQ(Line(text, "repeat delay"), "2147483647 (536870912.00 s)");
  EXPECT_EQ(Line(text, "repeat speed"), "-2147483648 (-1905025814.27 characters/s)");
  EXPECT_EQ(Line(text, "current mode"), "256");
  EXPECT_EQ(Line(text, "mode 1 effect"), "unknown (7)");
  EXPECT_EQ(Line(text, "colour"), "256");
  // A mode byte that is no mode leaves the keys without a record to describe.
  EXPECT_EQ(Line(text, "G6"), "");
}

}  // namespace
}  // namespace q905::cli
