// Captions are drawn in a family that exists: one the tables name that is
// not installed gives way to a real one, with the bold and size asked for.
#include "skin/SkinText.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace q905 {
namespace {

TEST(SkinFont, AFamilyThatIsNotInstalledIsDrawnInARealOneWithItsWeightAndSize) {
  const QString real = DrawnFontFamily(QStringLiteral("Arial Unicode MS"));
  if (QFontDatabase::hasFamily(QStringLiteral("Arial Unicode MS"))) GTEST_SKIP() << "the named family is installed";
  ASSERT_TRUE(real == "Noto Sans" || real == "DejaVu Sans") << real.toStdString();
  if (QFontDatabase::hasFamily(QStringLiteral("Noto Sans"))) EXPECT_EQ(real, "Noto Sans");
  EXPECT_EQ(DrawnFontFamily(real), real);
  for (const uint8_t style : {uint8_t(0), uint8_t(StyleBold)}) {
    const QFontInfo info(MakeSkinFont(QStringLiteral("Arial Unicode MS"), SkinFont{16, style, 0}));
    EXPECT_EQ(info.family(), real);
    EXPECT_EQ(info.bold(), style == StyleBold);
    EXPECT_EQ(info.pixelSize(), 21);
  }
}

}  // namespace
}  // namespace q905
