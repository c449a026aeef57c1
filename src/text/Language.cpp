/*
 * Decides which text table is current and carries out a change of language. The locale name
 * becomes a language id, the id a system default table, and that table together with the stored
 * setting gives the current one. The results live in the shared TextState, so StartLanguage has to
 * fill in the system default and the setting before ChooseCurrentTextTable reads them.
 * SwitchLanguage later changes only the setting and repeats the last step.
 */
#include "text/Language.h"

#include "sys/Ini.h"
#include "sys/Paths.h"
#include "text/TextShell.h"
#include "text/TextState.h"
#include "text/TextTables.h"
#include "text/UiFont.h"

#include <QtGlobal>

namespace q905 {
namespace {

constexpr int LANG_CHINESE = 0x04;
constexpr int LANG_ENGLISH = 0x09;
constexpr int LANG_PORTUGUESE = 0x16;

constexpr int MakeLanguageId(int primary, int sub) { return (sub << 10) | primary; }

const QString SETTING_SECTION = QStringLiteral("Setting");
const QString SETTING_KEY = QStringLiteral("Language");

}  // namespace

// For example, "pt-br.UTF-8" is cut to "pt-br", becomes "pt_br" and splits into "pt" and "BR",
// giving (1 << 10) | 0x16 = 0x0416. Folding the case of both parts makes the comparisons below
// independent of spelling.
int LanguageIdFromLocaleName(const QString& localeName) {
  // "ll_CC.codeset@modifier"; some systems write '-' for '_'.
  QString name = localeName.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
  name.replace(QLatin1Char('-'), QLatin1Char('_'));
  const QString language = name.section(QLatin1Char('_'), 0, 0).toLower();
  const QString territory = name.section(QLatin1Char('_'), 1, 1).toUpper();
  if (language == QLatin1String("zh")) {
    if (territory == QLatin1String("TW")) return MakeLanguageId(LANG_CHINESE, 1);
    if (territory == QLatin1String("HK")) return MakeLanguageId(LANG_CHINESE, 3);
    if (territory == QLatin1String("MO")) return MakeLanguageId(LANG_CHINESE, 5);
    return MakeLanguageId(LANG_CHINESE, 2);
  }
  if (language == QLatin1String("en")) return MakeLanguageId(LANG_ENGLISH, 1);
  if (language == QLatin1String("pt")) {
    return MakeLanguageId(LANG_PORTUGUESE, territory == QLatin1String("PT") ? 2 : 1);
  }
  return 0;
}

QString SystemLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) return value;
  }
  return {};
}

// Undoes MakeLanguageId: 0x0C04 splits into primary 0x04 and sub 3, which is Traditional. Id 0,
// from an unknown locale, falls through to English.
int SystemDefaultTableId(int systemLanguageId) {
  const int primary = systemLanguageId & 0x3FF;
  const int sub = systemLanguageId >> 10;
  switch (primary) {
    case LANG_CHINESE:
      return (sub == 1 || sub == 3 || sub == 4 || sub == 5) ? LANGUAGE_CHINESE_TRADITIONAL
                                                            : LANGUAGE_CHINESE_SIMPLIFIED;
    case LANG_PORTUGUESE: return LANGUAGE_PORTUGUESE;
    default: return LANGUAGE_ENGLISH;
  }
}

// With -1 (nothing stored) on a Simplified Chinese system, systemTableId is 1; that table is not
// offered, so the result is English.
int TableIdForSetting(int setting, int systemTableId) {
  if (setting == LANGUAGE_ENGLISH || setting == LANGUAGE_PORTUGUESE) return setting;
  const TextTable* system = FindTextTable(systemTableId);
  return system && system->offered ? systemTableId : LANGUAGE_ENGLISH;
}

QString LanguageSettingFile() { return GetConfigPath() + QStringLiteral("config_main.ini"); }

int ReadLanguageSetting() { return ReadIniInteger(LanguageSettingFile(), SETTING_SECTION, SETTING_KEY, -1); }

// The folder is ensured first, and nothing is written when that fails.
bool WriteLanguageSetting(int languageId) {
  return EnsureConfigFolder() && WriteIniInteger(LanguageSettingFile(), SETTING_SECTION, SETTING_KEY, languageId);
}

void StartLanguage() { StartLanguage(LanguageIdFromLocaleName(SystemLocaleName())); }

void StartLanguage(int systemLanguageId) {
  TextState& state = GetTextState();
  state.systemDefault = FindTextTable(SystemDefaultTableId(systemLanguageId));
  state.setting = ReadLanguageSetting();
  ChooseCurrentTextTable();
}

void ChooseCurrentTextTable() {
  TextState& state = GetTextState();
  const int systemTableId = state.systemDefault ? state.systemDefault->languageId : LANGUAGE_ENGLISH;
  state.current = FindTextTable(TableIdForSetting(state.setting, systemTableId));
}

std::vector<OfferedLanguage> GetOfferedLanguages() {
  std::vector<OfferedLanguage> offered;
  for (int id = 0; id < LANGUAGE_COUNT; ++id) {
    // Not null here, as the loop stays within the table ids.
    const TextTable* table = FindTextTable(id);
    if (table->offered) offered.push_back({id, table->Entry(TEXT_MENU_CAPTION)});
  }
  return offered;
}

bool SwitchLanguage(int languageId) {
  TextState& state = GetTextState();
  // Compares with the setting, not the table shown: with -1 remembered and English on screen,
  // picking English still goes on and stores 0.
  if (languageId == state.setting) return true;
  state.setting = languageId;
  // Table and font come before the shell calls, so that re-captioning finds the new texts in
  // place.
  ChooseCurrentTextTable();
  ChooseUiFont(false);
  GetTextShell().RecaptionAll();
  GetTextShell().ShowCurrentPage();
  return WriteLanguageSetting(languageId);
}

void ResetLanguageState() {
  // Must run before the state is cleared, which would lose the id needed to remove an added font.
  ChooseUiFont(true);
  GetTextState() = TextState{};
}

}  // namespace q905
