/*
 * Checks the text tables themselves, apart from any current language. Each table is a list of
 * TEXT_ENTRY_COUNT entries, 0 to 293, whose first five form a header and whose rest are captions
 * addressed by index. Because callers cite bare indices, the tests pin selected English entries
 * and then hold the translations to the English table entry by entry. The last test covers the
 * parser, which takes one numbered line per entry and rejects the whole text when a line is off.
 */
#include "text/TextTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace q905 {
namespace {

TEST(TextTables, EveryTableHasAllEntriesAndItsOwnHeader) {
  struct Case {
    int id;
    const char* code;
    int charset;
    bool offered;
    const char* header[5];
  };
  // The header holds the language's name in Chinese, its own name, an empty entry and two names of
  // its font. The fontName field is separate from these and is the same in all four tables.
  const Case cases[] = {
      {LANGUAGE_ENGLISH, "EN", DEFAULT_CHARSET, true, {"英文", "ENGLISH", "", "Arial", "Arial"}},
      {LANGUAGE_CHINESE_SIMPLIFIED,
       "ZH-CN",
       GB2312_CHARSET,
       false,
       {"簡體中文", "中文(简体)", "", "微软雅黑体", "Microsoft YaHei"}},
      {LANGUAGE_CHINESE_TRADITIONAL,
       "ZH-TW",
       CHINESEBIG5_CHARSET,
       false,
       {"繁體中文", "中文(繁體)", "", "微軟正黑體", "Microsoft JhengHei"}},
      {LANGUAGE_PORTUGUESE, "PT", EASTEUROPE_CHARSET, true, {"葡萄牙語", "Português", "", "Arial", "Arial"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const TextTable* table = FindTextTable(c.id);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->languageId, c.id);
    EXPECT_EQ(table->entries.size(), TEXT_ENTRY_COUNT);
    EXPECT_EQ(table->code, QString::fromLatin1(c.code));
    EXPECT_EQ(table->charset, c.charset);
    EXPECT_EQ(table->offered, c.offered);
    EXPECT_EQ(table->fontName, QStringLiteral("Arial Unicode MS"));
    EXPECT_EQ(table->fontPixels, 13);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(table->Entry(i), QString::fromUtf8(c.header[i])) << i;
  }
  // Valid ids run from 0 to LANGUAGE_COUNT - 1; one step outside at either end gives a null
  // pointer, not a default table.
  EXPECT_EQ(FindTextTable(-1), nullptr);
  EXPECT_EQ(FindTextTable(LANGUAGE_COUNT), nullptr);
}

// Indices other code cites; a shifted line in the data shows up here.
TEST(TextTables, EnglishEntriesSitAtTheirIndices) {
  // Entries 77 to 79 pin an empty entry between two filled ones, so losing the empty line would
  // show at 79.
  const std::pair<int, const char*> cases[] = {
      {5, "Configuration"},
      {54, "Macro manager"},
      {77, "Button off"},
      {78, ""},
      {79, "Version"},
      {86, "PROFILE"},
      {159, "Key Combinnation"},
      {174, "Speed (values range from 1 to 255. The smaller the value, the faster)"},
      {182, "LIGHTING SYNCHRONIZATION"},
      {214, "Check for online updates"},
      {222, "Device initial\u2026"},
      {224, "Data written in ..."},
      {240, "AT LEAST ONE BUTTON MUST BE \"CLICK\""},
      {242, "200 ~ 5000 DPI (100 / unit)"},
      {285, "MODE"},
      {293, "Custom keys"},
  };
  const TextTable* english = FindTextTable(LANGUAGE_ENGLISH);
  for (const auto& [index, text] : cases) EXPECT_EQ(english->Entry(index), QString::fromUtf8(text)) << index;
  // The table itself answers an index outside its range with an empty string; the bracketed
  // placeholders come from GetText.
  EXPECT_EQ(english->Entry(-1), QString());
  EXPECT_EQ(english->Entry(TEXT_ENTRY_COUNT), QString());
}

// Translations keep the shape of the English table: the same empty
// entries, the same capitals-only entries, the same format placeholders.
TEST(TextTables, TranslationsFollowTheEnglishShape) {
  const TextTable* english = FindTextTable(LANGUAGE_ENGLISH);
  for (int id : {LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_PORTUGUESE}) {
    const TextTable* table = FindTextTable(id);
    SCOPED_TRACE(table->code.toStdString());
    // Starts past the header, whose names differ by design.
    for (int i = 5; i < TEXT_ENTRY_COUNT; ++i) {
      const QString en = english->Entry(i);
      const QString text = table->Entry(i);
      EXPECT_EQ(en.isEmpty(), text.isEmpty()) << i;
      EXPECT_EQ(text, text.trimmed()) << i;
      // The second comparison demands at least one letter that has a case. "MODE" qualifies, while
      // an empty entry or one of digits alone equals both its forms and is skipped.
      if (en == en.toUpper() && en != en.toLower()) {
        EXPECT_EQ(text, text.toUpper()) << i;
      }
      // "\\n" is a backslash followed by the letter n, two characters in the text, and "\n" is a
      // real line feed. Only the counts are compared, so a translation may move a placeholder.
      for (const char* placeholder : {"%s", "%d", "\\n", "\n"}) {
        EXPECT_EQ(en.count(QLatin1String(placeholder)), text.count(QLatin1String(placeholder))) << i;
      }
    }
  }
}

TEST(TextTables, ParseRejectsABrokenLayout) {
  std::string good;
  for (int i = 0; i < TEXT_ENTRY_COUNT; ++i) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%03d\t", i);
    good += prefix;
    // Entry 7 is left empty, both to show that an empty text is valid and to give the broken
    // variants below a short line to find.
    good += i == 7 ? "" : "t" + std::to_string(i);
    good += '\n';
  }
  const QStringList parsed = ParseTextTable(good);
  ASSERT_EQ(parsed.size(), TEXT_ENTRY_COUNT);
  EXPECT_EQ(parsed.at(0), QStringLiteral("t0"));
  EXPECT_EQ(parsed.at(7), QString());
  EXPECT_EQ(parsed.at(293), QStringLiteral("t293"));

  const std::string lineSeven = "007\t\n";
  // Each variant departs from the good text in one place. Numbers must match their line's
  // position: turning 007 into 008 keeps the line count but still fails.
  const std::string broken[] = {
      good.substr(0, good.size() - 1),                                  // no final line end
      good + "294\textra\n",                                            // one line too many
      std::string(good).erase(good.find(lineSeven), lineSeven.size()),  // a line missing
      std::string(good).replace(good.find(lineSeven), 3, "008"),        // a wrong number
      std::string(good).insert(good.find(lineSeven) + 4, "\r"),         // a carriage return
      std::string(good).replace(good.find(lineSeven) + 3, 1, " "),      // no tab after the number
      std::string(),
  };
  // The check and the parser must agree, and a single bad line yields an empty list, never the
  // entries before it.
  for (const std::string& data : broken) {
    EXPECT_FALSE(IsWellFormedTextTable(data));
    EXPECT_TRUE(ParseTextTable(data).isEmpty());
  }
}

}  // namespace
}  // namespace q905
