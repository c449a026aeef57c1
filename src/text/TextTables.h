#pragma once
// The four built-in text tables. Index n means the same text in every
// table; entries 0 to 4 describe the table itself (translator's language
// name, menu caption, font file to install, preferred and second UI font).

#include "text/TextTableFormat.h"

#include <QString>
#include <QStringList>

namespace q905 {

enum LanguageId : int {
  LANGUAGE_ENGLISH = 0,
  LANGUAGE_CHINESE_SIMPLIFIED = 1,
  LANGUAGE_CHINESE_TRADITIONAL = 2,
  LANGUAGE_PORTUGUESE = 3,
};
inline constexpr int LANGUAGE_COUNT = 4;

// Font character sets, with the values the font and skin code expects.
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int GB2312_CHARSET = 134;
inline constexpr int CHINESEBIG5_CHARSET = 136;
inline constexpr int EASTEUROPE_CHARSET = 238;

// Entries that describe the table rather than a UI text.
inline constexpr int TEXT_LANGUAGE_NAME = 0;
inline constexpr int TEXT_MENU_CAPTION = 1;
inline constexpr int TEXT_FONT_FILE = 2;
inline constexpr int TEXT_PREFERRED_FONT = 3;
inline constexpr int TEXT_SECOND_FONT = 4;

struct TextTable {
  int languageId = LANGUAGE_ENGLISH;
  QString name;      // the list box the table stood in, e.g. "TntListBoxEng"
  QString code;      // "EN", "ZH-CN", "ZH-TW", "PT"
  QString fontName;  // the font the table's texts are set in
  int fontPixels = 13;
  int charset = DEFAULT_CHARSET;
  bool offered = false;  // whether the language menu offers it
  QStringList entries;   // TEXT_ENTRY_COUNT texts

  // The entry, or an empty text outside the table.
  QString Entry(int index) const;
};

// The table of a language id 0..3; nullptr for any other id.
const TextTable* FindTextTable(int languageId);

// Splits a data file in the layout of TextTableFormat.h into its texts;
// empty when the layout is broken.
QStringList ParseTextTable(std::string_view data);

}  // namespace q905
