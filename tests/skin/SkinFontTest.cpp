// Captions are drawn in a family that exists: one the tables name that is
// not installed gives way to a real one, with the bold and size asked for.
#include "skin/SkinText.h"

#include <QFile>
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

// A copy of an installed face whose names say another family, of the same
// length, so the font's tables stay where they are; empty without the face.
QByteArray FaceNamed(const QString& family) {
  QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray face = file.readAll();
  const QString from = QStringLiteral("DejaVu Sans");
  if (family.size() != from.size()) return {};
  const auto utf16be = [](const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return bytes;
  };
  face.replace(from.toLatin1(), family.toLatin1());
  face.replace(utf16be(from), utf16be(family));
  return face;
}

// The answers are kept, but not past a change of the fonts: a family the
// program adds after captions were drawn is drawn in from then on, and one
// it removes gives way again.
TEST(SkinFont, AFamilyAddedOrRemovedLaterChangesTheAnswer) {
  const QString family = QStringLiteral("Q905 Face X");
  const QByteArray face = FaceNamed(family);
  if (face.isEmpty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  const QString fallback = DrawnFontFamily(family);
  ASSERT_NE(fallback, family);
  const int id = QFontDatabase::addApplicationFontFromData(face);
  ASSERT_GE(id, 0);
  ASSERT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(family));
  EXPECT_EQ(DrawnFontFamily(family), family);
  QFontDatabase::removeApplicationFont(id);
  EXPECT_EQ(DrawnFontFamily(family), fallback);
}

}  // namespace
}  // namespace q905
