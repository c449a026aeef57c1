/*
 * Follows the interface language from its source to its effects. Locale names from the environment
 * become Windows-style language ids, and these select a text table. Start-up weighs the setting in
 * the config file against the system language. SwitchLanguage then changes the current table,
 * stores the setting and drives the shell, whose recorded calls show what was refreshed and in
 * which order. The fixture tests share one global text state, so the order of WriteConfig,
 * StartLanguage and SwitchLanguage matters in each.
 */
#include "text/Language.h"
#include "text/TextState.h"

#include "TextTestSupport.h"
#include "sys/Ini.h"
#include "text/Texts.h"

#include <optional>

namespace q905 {
namespace {

using namespace test;

TEST(Language, LocaleNamesMapOntoLanguageIdsAndTables) {
  struct Case {
    const char* locale;
    int languageId;
    int table;
  };
  // Anything after the dot or the @ leaves the result alone, and "zh-TW" counts like "zh_TW". A
  // language without a table gives id 0, which ends in English. Plain "zh" and Singapore share the
  // id of mainland China.
  const Case cases[] = {
      {"en_US.UTF-8", 0x0409, LANGUAGE_ENGLISH},
      {"en", 0x0409, LANGUAGE_ENGLISH},
      {"zh_TW.UTF-8", 0x0404, LANGUAGE_CHINESE_TRADITIONAL},
      {"zh-TW", 0x0404, LANGUAGE_CHINESE_TRADITIONAL},
      {"zh_HK.Big5-HKSCS", 0x0C04, LANGUAGE_CHINESE_TRADITIONAL},
      {"zh_MO", 0x1404, LANGUAGE_CHINESE_TRADITIONAL},
      {"zh_CN.GB2312", 0x0804, LANGUAGE_CHINESE_SIMPLIFIED},
      {"zh_SG.UTF-8", 0x0804, LANGUAGE_CHINESE_SIMPLIFIED},
      {"zh", 0x0804, LANGUAGE_CHINESE_SIMPLIFIED},
      {"pt_BR.UTF-8", 0x0416, LANGUAGE_PORTUGUESE},
      {"pt_PT@euro", 0x0816, LANGUAGE_PORTUGUESE},
      {"de_DE.UTF-8", 0, LANGUAGE_ENGLISH},
      {"C.UTF-8", 0, LANGUAGE_ENGLISH},
      {"POSIX", 0, LANGUAGE_ENGLISH},
      {"", 0, LANGUAGE_ENGLISH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const int id = LanguageIdFromLocaleName(QString::fromLatin1(c.locale));
    EXPECT_EQ(id, c.languageId);
    EXPECT_EQ(SystemDefaultTableId(id), c.table);
  }
  // The sub-language rule also covers ids no locale name produces.
  EXPECT_EQ(SystemDefaultTableId(0x1004), LANGUAGE_CHINESE_TRADITIONAL);
  // The low ten bits of an id hold the primary language and the bits above them the sub-language.
  // 0x7C04 is thus Chinese (0x04) with sub-language 31, which takes the simplified table as 2
  // (0x0804) does, while 4 (0x1004) takes the traditional one.
  EXPECT_EQ(SystemDefaultTableId(0x7C04), LANGUAGE_CHINESE_SIMPLIFIED);
  EXPECT_EQ(SystemDefaultTableId(0x0007), LANGUAGE_ENGLISH);
}

// Puts the locale variables back when a test ends, also when it leaves early, so later tests see
// the environment they would have had. An empty optional stands for a variable that was not set,
// which differs from one set to an empty string.
class EnvironmentGuard {
 public:
  EnvironmentGuard() {
    for (const char* name : NAMES)
      saved_.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
  }
  ~EnvironmentGuard() {
    // saved_ was filled in the order of NAMES, so one index serves both.
    for (size_t i = 0; i < std::size(NAMES); ++i) {
      if (saved_[i])
        qputenv(NAMES[i], *saved_[i]);
      else
        qunsetenv(NAMES[i]);
    }
  }
  static constexpr const char* NAMES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  std::vector<std::optional<QByteArray>> saved_;
};

TEST(Language, SystemLocaleTakesTheFirstNonEmptyVariable) {
  EnvironmentGuard guard;
  // Set but empty, so it has to be passed over just like the unset LC_MESSAGES, leaving LANG to
  // answer.
  qputenv("LC_ALL", "");
  qunsetenv("LC_MESSAGES");
  qputenv("LANG", "zh_TW.UTF-8");
  EXPECT_EQ(SystemLocaleName(), QStringLiteral("zh_TW.UTF-8"));
  // From here each variable set outranks the ones before it: LC_MESSAGES beats LANG, and LC_ALL
  // beats both.
  qputenv("LC_MESSAGES", "pt_BR.UTF-8");
  EXPECT_EQ(SystemLocaleName(), QStringLiteral("pt_BR.UTF-8"));
  qputenv("LC_ALL", "en_GB.UTF-8");
  EXPECT_EQ(SystemLocaleName(), QStringLiteral("en_GB.UTF-8"));
  qunsetenv("LC_ALL");
  qunsetenv("LC_MESSAGES");
  qunsetenv("LANG");
  EXPECT_EQ(SystemLocaleName(), QString());
}

class LanguageTest : public LanguageFixture {};

TEST_F(LanguageTest, StartUpChoosesFromSettingAndSystemLanguage) {
  struct Case {
    const char* what;
    int systemLanguage;
    const char* config;  // nullptr: no file
    int setting;
    int table;
  };
  // The setting column is the number as read, even when it cannot be used: 7 stays 7 while the
  // table follows the Portuguese system. A missing file, a missing key and a value that is no
  // number all read as -1. Chinese settings and Chinese systems end in English here. The
  // lower-case "[setting]" row shows that section and key match without regard to case.
  const Case cases[] = {
      {"Chinese setting 1 on English", SYSTEM_ENGLISH, "[Setting]\nLanguage=1\n", 1, LANGUAGE_ENGLISH},
      {"Chinese setting 2 on English", SYSTEM_ENGLISH, "[Setting]\nLanguage=2\n", 2, LANGUAGE_ENGLISH},
      {"no file on Portuguese", SYSTEM_PORTUGUESE_BRAZIL, nullptr, -1, LANGUAGE_PORTUGUESE},
      {"no key on Portuguese", SYSTEM_PORTUGUESE_BRAZIL, "[Setting]\nOther=0\n", -1, LANGUAGE_PORTUGUESE},
      {"no number on Portuguese", SYSTEM_PORTUGUESE_BRAZIL, "[Setting]\nLanguage=pt\n", -1, LANGUAGE_PORTUGUESE},
      {"unknown id on Portuguese", SYSTEM_PORTUGUESE_BRAZIL, "[Setting]\nLanguage=7\n", 7, LANGUAGE_PORTUGUESE},
      {"no file on Taiwan", SYSTEM_CHINESE_TAIWAN, nullptr, -1, LANGUAGE_ENGLISH},
      {"-1 on PRC", SYSTEM_CHINESE_PRC, "[Setting]\nLanguage=-1\n", -1, LANGUAGE_ENGLISH},
      {"Portuguese on Taiwan", SYSTEM_CHINESE_TAIWAN, "[setting]\nlanguage = 3\n", 3, LANGUAGE_PORTUGUESE},
      {"English on Portuguese", SYSTEM_PORTUGUESE_BRAZIL, "[Setting]\nLanguage=0\n", 0, LANGUAGE_ENGLISH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file of the previous case, or a nullptr case would still read its setting.
    QFile::remove(ConfigFile());
    if (c.config) WriteConfig(c.config);
    StartLanguage(c.systemLanguage);
    EXPECT_EQ(GetTextState().setting, c.setting);
    ASSERT_NE(GetTextState().current, nullptr);
    EXPECT_EQ(GetTextState().current->languageId, c.table);
    // Entry 1 is the language's own name for itself, such as "ENGLISH" or "Português", so it tells
    // the tables apart.
    EXPECT_EQ(GetText(TextId::MenuCaption), FindTextTable(c.table)->Entry(1));
  }
  // Starting up only selects a table; no font is applied and nothing is recaptioned.
  EXPECT_TRUE(shell.calls.isEmpty());
}

TEST_F(LanguageTest, OfferedLanguagesAreEnglishThenPortuguese) {
  const std::vector<OfferedLanguage> offered = GetOfferedLanguages();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].languageId, LANGUAGE_ENGLISH);
  EXPECT_EQ(offered[0].caption, QStringLiteral("ENGLISH"));
  EXPECT_EQ(offered[1].languageId, LANGUAGE_PORTUGUESE);
  EXPECT_EQ(offered[1].caption, QStringLiteral("Português"));
}

TEST_F(LanguageTest, PickingTheRememberedLanguageChangesAndWritesNothing) {
  // The comment, the CRLF line ends and the spaces around the equals sign would hardly survive a
  // rewrite, so comparing the bytes reveals one. The modification time backs this up.
  const QByteArray config = "; kept as it is\r\n[Setting]\r\nLanguage = 3\r\n";
  WriteConfig(config);
  StartLanguage(SYSTEM_ENGLISH);
  const QDateTime written = QFileInfo(ConfigFile()).lastModified();
  EXPECT_TRUE(SwitchLanguage(LANGUAGE_PORTUGUESE));
  EXPECT_EQ(ReadConfig(), config);
  EXPECT_EQ(QFileInfo(ConfigFile()).lastModified(), written);
  EXPECT_TRUE(shell.calls.isEmpty());
  // Still empty because no font choice ran either.
  EXPECT_EQ(GetMainFontName(), QString());
}

TEST_F(LanguageTest, SwitchStoresTheSettingAndTheNextStartUsesIt) {
  WriteConfig("[Other]\nx=1\n[Setting]\nKeep=yes\n");
  StartLanguage(SYSTEM_ENGLISH);
  ASSERT_EQ(GetTextState().current->languageId, LANGUAGE_ENGLISH);

  EXPECT_TRUE(SwitchLanguage(LANGUAGE_PORTUGUESE));
  EXPECT_EQ(GetTextState().setting, LANGUAGE_PORTUGUESE);
  EXPECT_EQ(GetText(TextId::Exit), QStringLiteral("Sair"));
  // No font is installed, so the last resort; its charset is the table's.
  EXPECT_EQ(shell.calls, QStringList({"ApplyUiFont Arial Unicode MS 238", "RecaptionAll", "ShowCurrentPage"}));
  // The -1 default tells a missing key from a stored language, which matters below where English
  // is stored as 0.
  EXPECT_EQ(ReadIniInteger(ConfigFile(), "Setting", "Language", -1), 3);
  EXPECT_EQ(ReadIniString(ConfigFile(), "Setting", "Keep"), QStringLiteral("yes"));
  EXPECT_EQ(ReadIniString(ConfigFile(), "Other", "x"), QStringLiteral("1"));
  EXPECT_TRUE(ReadConfig().contains("Language=3"));

  // Drops the state in memory, so the Portuguese found after the next start can only have come
  // from the file.
  ResetLanguageState();
  StartLanguage(SYSTEM_ENGLISH);
  EXPECT_EQ(GetTextState().current->languageId, LANGUAGE_PORTUGUESE);

  shell.calls.clear();
  EXPECT_TRUE(SwitchLanguage(LANGUAGE_ENGLISH));
  EXPECT_EQ(GetText(TextId::Exit), QStringLiteral("Exit"));
  // The same three steps as for the first switch: font, captions, page.
  EXPECT_EQ(shell.calls.size(), 3);
  EXPECT_EQ(ReadIniInteger(ConfigFile(), "Setting", "Language", -1), 0);
}

TEST_F(LanguageTest, AFailedWriteIsReportedButTheSwitchStands) {
  // A config folder below a plain file can never be created.
  const QString blocker = QDir(configDir.path()).filePath("blocker");
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  SetConfigFolderOverride(blocker + "/config");
  StartLanguage(SYSTEM_ENGLISH);
  // False reports only the failed write; the new table is current and all three shell calls were
  // made.
  EXPECT_FALSE(SwitchLanguage(LANGUAGE_PORTUGUESE));
  EXPECT_EQ(GetTextState().current->languageId, LANGUAGE_PORTUGUESE);
  EXPECT_EQ(shell.calls.size(), 3);
}

}  // namespace
}  // namespace q905
