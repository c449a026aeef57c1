/*
 * Builds the text tables from a fixed description of each language and its compiled-in data file.
 * FindTextTable triggers the build on first use, and ParseTextTable checks each file before
 * splitting it into entries.
 */
#include "text/TextTables.h"

#include "text/TextTableData.h"

#include <array>

namespace q905 {
namespace {

struct TableInfo {
  const char* name;
  const char* code;
  int charset;
  bool offered;
};

// Only English and Portuguese are offered; the Chinese tables are carried
// complete but stay out of the menu and out of the automatic choice.
constexpr std::array<TableInfo, LANGUAGE_COUNT> TABLE_INFO = {{
    {"TntListBoxEng", "EN", DEFAULT_CHARSET, true},
    {"TntListBoxChS", "ZH-CN", GB2312_CHARSET, false},
    {"TntListBoxChT", "ZH-TW", CHINESEBIG5_CHARSET, false},
    {"TntListBoxPortuguese", "PT", EASTEUROPE_CHARSET, true},
}};

std::array<TextTable, LANGUAGE_COUNT> BuildTables() {
  std::array<TextTable, LANGUAGE_COUNT> tables;
  for (int id = 0; id < LANGUAGE_COUNT; ++id) {
    TextTable& table = tables[id];
    const TableInfo& info = TABLE_INFO[id];
    table.languageId = id;
    table.name = QString::fromLatin1(info.name);
    table.code = QString::fromLatin1(info.code);
    table.fontName = QStringLiteral("Arial Unicode MS");
    table.fontPixels = 13;
    table.charset = info.charset;
    table.offered = info.offered;
    // Data with a broken layout gives an empty list, so the table still exists but Entry returns
    // empty texts.
    table.entries = ParseTextTable(TextTableData(id));
  }
  return tables;
}

}  // namespace

QString TextTable::Entry(int index) const {
  if (index < 0 || index >= entries.size()) return {};
  return entries.at(index);
}

const TextTable* FindTextTable(int languageId) {
  // Built once and not changed afterwards, so the pointers kept in TextState stay valid while the
  // program runs.
  static const std::array<TextTable, LANGUAGE_COUNT> tables = BuildTables();
  if (languageId < 0 || languageId >= LANGUAGE_COUNT) return nullptr;
  return &tables[languageId];
}

QStringList ParseTextTable(std::string_view data) {
  // The loop below relies on this check: each line has its index, tab and line end, so find
  // succeeds and the length cannot go negative.
  if (!IsWellFormedTextTable(data)) return {};
  QStringList entries;
  entries.reserve(TEXT_ENTRY_COUNT);
  std::size_t pos = 0;
  while (pos < data.size()) {
    const std::size_t end = data.find('\n', pos);
    // For a line "007", tab, "OK" at pos 0, end is 6: the text starts at 4 and is 6 - 0 - 3 - 1 =
    // 2 bytes long.
    const std::string_view text = data.substr(pos + TEXT_INDEX_DIGITS + 1, end - pos - TEXT_INDEX_DIGITS - 1);
    entries.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
    pos = end + 1;
  }
  return entries;
}

}  // namespace q905
