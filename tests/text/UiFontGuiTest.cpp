/*
 * Runs the Qt-backed font source against the real font database, which needs a QGuiApplication. It
 * compares the family list and then offers a file that holds no font, directly and through
 * PickUiFont.
 */
#include "text/UiFont.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace q905 {
namespace {

TEST(UiFontGui, QtSourceListsInstalledFamiliesAndRejectsAFileThatIsNoFont) {
  // Drops any installed source so that GetFontSource returns the Qt one.
  Installed<FontSource>::Reset();
  EXPECT_EQ(GetFontSource().Families(), QFontDatabase::families());

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = QDir(dir.path()).filePath("NotAFont.ttf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a font");
  file.close();
  EXPECT_EQ(GetFontSource().AddFontFile(path), -1);

  // A file the database rejects falls through to the second candidate.
  const QStringList families = QFontDatabase::families();
  if (families.isEmpty()) GTEST_SKIP() << "no fonts installed";
  // The first family must not be installed, or the file would never be tried.
  const UiFontCandidates candidates{"No Such Font Family", families.first(), {}, {}, "NotAFont.ttf"};
  EXPECT_EQ(PickUiFont(candidates, dir.path() + "/", GetFontSource()).name, families.first());
}

}  // namespace
}  // namespace q905
