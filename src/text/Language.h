#pragma once
// Which table is current: from the system language, the stored setting and
// the user's pick in the language menu.

#include <QString>

#include <vector>

namespace q905 {

// The system language as a Windows-style language id (primary language in
// the low ten bits, sub-language above). Locale names map as: zh_TW 0x0404,
// zh_HK 0x0C04, zh_MO 0x1404, every other zh 0x0804, en 0x0409, pt_PT
// 0x0816, every other pt 0x0416; "C", "POSIX", empty and anything else 0.
int LanguageIdFromLocaleName(const QString& localeName);
// The first non-empty of LC_ALL, LC_MESSAGES and LANG.
QString SystemLocaleName();

// The table id for a system language id: Chinese sub-languages 1, 3, 4
// and 5 are Traditional, other Chinese Simplified; Portuguese is
// Portuguese; everything else English.
int SystemDefaultTableId(int systemLanguageId);

// The table for a setting: 0 English, 3 Portuguese, any other value the
// system default table when it is offered, else English.
int TableIdForSetting(int setting, int systemTableId);

// "config_main.ini" in the config folder.
QString LanguageSettingFile();
// The stored language id; -1 when the file, the key or a number is missing.
int ReadLanguageSetting();
bool WriteLanguageSetting(int languageId);

// Start-up: takes the system language (from the locale, or the given id),
// reads the stored setting once and chooses the current table. The UI font
// is chosen separately by the start routine.
void StartLanguage();
void StartLanguage(int systemLanguageId);
// Chooses the current table again from the remembered setting.
void ChooseCurrentTextTable();

struct OfferedLanguage {
  int languageId = 0;
  QString caption;  // entry 1 of that language's table
};
// English, then Portuguese: the entries of the language menu.
std::vector<OfferedLanguage> GetOfferedLanguages();

// The user picked a language: nothing when it is the remembered setting;
// otherwise remembers it, chooses the table and the UI font, has the shell
// re-caption everything and show the current page again, and stores the
// setting. False only when storing the setting failed.
bool SwitchLanguage(int languageId);

// Forgets the current table, the setting and the chosen font (tests).
void ResetLanguageState();

}  // namespace q905
