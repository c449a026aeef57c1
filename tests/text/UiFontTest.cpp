/*
 * Covers the choice of the interface font at two levels. PickUiFont is tried alone with a fake
 * font source, which fixes the order of the candidates. ChooseUiFont is then run after
 * StartLanguage, where the tables and the system language supply the candidates and the result
 * reaches the shell as a name with a charset. A last test uses the Qt font source itself.
 */
#include "text/UiFont.h"

#include "TextTestSupport.h"
#include "text/Texts.h"

namespace q905 {
namespace {

using namespace test;

TEST(UiFont, PickWalksTheCandidatesInOrder) {
  QTemporaryDir fontDir;
  ASSERT_TRUE(fontDir.isValid());
  // The file stays empty: the fake source decides by addSucceeds whether a font is accepted, so it
  // only has to exist.
  QFile font(QDir(fontDir.path()).filePath("Carried.ttf"));
  ASSERT_TRUE(font.open(QIODevice::WriteOnly));
  font.close();
  const QString folder = fontDir.path() + "/";

  struct Case {
    const char* what;
    QStringList families;
    const char* fontFile;
    bool addSucceeds;
    const char* expected;
    bool added;
  };
  // The order is P if installed, then P from the carried file, then S, SP, SS and finally "Arial
  // Unicode MS". An installed P leaves the file unloaded, and a missing or rejected file falls
  // through to S.
  const Case cases[] = {
      {"preferred installed", {"S", "P"}, "Carried.ttf", true, "P", false},
      {"second", {"S", "SP", "SS"}, "", true, "S", false},
      {"system preferred", {"SP", "SS"}, "", true, "SP", false},
      {"system second", {"SS"}, "", true, "SS", false},
      {"nothing installed", {}, "", true, "Arial Unicode MS", false},
      {"names compare with case", {"p", "s", "sp", "ss"}, "", true, "Arial Unicode MS", false},
      {"carried file", {"S"}, "Carried.ttf", true, "P", true},
      {"carried file missing", {"S"}, "Missing.ttf", true, "S", false},
      {"carried file rejected", {"S"}, "Carried.ttf", false, "S", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFontSource source;
    source.families = c.families;
    source.addSucceeds = c.addSucceeds;
    const UiFontCandidates candidates{"P", "S", "SP", "SS", QString::fromLatin1(c.fontFile)};
    const UiFontPick pick = PickUiFont(candidates, folder, source);
    EXPECT_EQ(pick.name, QString::fromLatin1(c.expected));
    // An id of 0 or more marks a font that was added; the file path is filled in only then.
    EXPECT_EQ(pick.addedFontId >= 0, c.added);
    EXPECT_EQ(pick.addedFontFile, c.added ? folder + "Carried.ttf" : QString());
  }
}

class UiFontTest : public LanguageFixture {};

TEST_F(UiFontTest, ChosenFontAndItsCharacterSet) {
  struct Case {
    const char* what;
    int systemLanguage;
    const char* config;
    QStringList families;
    const char* font;
    int charset;
  };
  // The charset follows the font found. Portuguese on a PRC system that has only YaHei gets
  // GB2312, not the charset of its own table. When nothing is installed, the current table's
  // charset goes with the last resort. YaHei and JhengHei are matched here by an English and a
  // Chinese name.
  const Case cases[] = {
      {"English, Arial", SYSTEM_ENGLISH, "", {"Arial"}, "Arial", DEFAULT_CHARSET},
      {"Portuguese, nothing", SYSTEM_PORTUGUESE_BRAZIL, "", {}, "Arial Unicode MS", EASTEUROPE_CHARSET},
      {"PRC falls back to YaHei", SYSTEM_CHINESE_PRC, "", {"Microsoft YaHei"}, "Microsoft YaHei", GB2312_CHARSET},
      {"Taiwan falls back to JhengHei", SYSTEM_CHINESE_TAIWAN, "", {"微軟正黑體"}, "微軟正黑體", CHINESEBIG5_CHARSET},
      {"PRC with Arial", SYSTEM_CHINESE_PRC, "", {"Arial", "Microsoft YaHei"}, "Arial", DEFAULT_CHARSET},
      {"Portuguese on PRC",
       SYSTEM_CHINESE_PRC,
       "[Setting]\nLanguage=3\n",
       {"Microsoft YaHei"},
       "Microsoft YaHei",
       GB2312_CHARSET},
      {"PRC, nothing", SYSTEM_CHINESE_PRC, "", {}, "Arial Unicode MS", DEFAULT_CHARSET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written for the empty configs too, so no setting is left over from the case before.
    WriteConfig(c.config);
    fonts.families = c.families;
    shell.calls.clear();
    StartLanguage(c.systemLanguage);
    ChooseUiFont(false);
    EXPECT_EQ(GetMainFontName(), QString::fromUtf8(c.font));
    EXPECT_EQ(GetFontCharset(), c.charset);
    // Exactly one call: choosing a font does not recaption the windows as a language switch does.
    EXPECT_EQ(shell.calls,
              QStringList{QStringLiteral("ApplyUiFont %1 %2").arg(QString::fromUtf8(c.font)).arg(c.charset)});
  }
}

TEST_F(UiFontTest, ShutdownChoosesNothing) {
  StartLanguage(SYSTEM_ENGLISH);
  // True stands for shutting down, when no font is applied, remembered or added.
  ChooseUiFont(true);
  EXPECT_TRUE(shell.calls.isEmpty());
  EXPECT_EQ(GetMainFontName(), QString());
  EXPECT_TRUE(fonts.added.isEmpty());
}

}  // namespace
}  // namespace q905

namespace q905 {
namespace {

// Without a QGuiApplication the font database must not be touched at all.
TEST(UiFont, QtSourceIsInertWithoutAGuiApplication) {
  // Takes out any installed substitute, so GetFontSource answers with the Qt source.
  Installed<FontSource>::Reset();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = QDir(dir.path()).filePath("Any.ttf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_TRUE(GetFontSource().Families().isEmpty());
  EXPECT_EQ(GetFontSource().AddFontFile(path), -1);
  // Has no result to check; the call only has to return.
  GetFontSource().RemoveFont(0);
}

}  // namespace
}  // namespace q905
