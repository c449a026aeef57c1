/*
 * Answers text, font and number format questions from the shared TextState, without changing it.
 */
#include "text/Texts.h"

#include "text/TextState.h"

namespace q905 {

QString GetText(int index) {
  const TextTable* table = GetTextState().current;
  if (!table) return {};
  if (index < 0) return QStringLiteral("[???]");
  if (index >= table->entries.size()) return QStringLiteral("[%1]").arg(index);
  return table->entries.at(index);
}

int GetFontCharset() {
  const TextState& state = GetTextState();
  if (!state.current) return DEFAULT_CHARSET;
  const TextTable* system = state.systemDefault;
  const bool systemChinese = system && (system->languageId == LANGUAGE_CHINESE_SIMPLIFIED ||
                                        system->languageId == LANGUAGE_CHINESE_TRADITIONAL);
  // An example is a Simplified Chinese system showing English in a font taken from the system
  // table's candidates: the result is 134, not the English table's 1.
  if (systemChinese && state.mainFontName != state.current->Entry(TEXT_PREFERRED_FONT) &&
      state.mainFontName != QLatin1String("Arial Unicode MS")) {
    return system->charset;
  }
  return state.current->charset;
}

QString GetMainFontName() { return GetTextState().mainFontName; }

QString ShownDecimal(double value, int decimals) {
  // QString::asprintf writes a point whatever the locale, so one replacement is enough: 2.5 with
  // one decimal becomes "2,5" in Portuguese.
  QString text = QString::asprintf("%.*f", decimals, value);
  const TextTable* table = GetTextState().current;
  if (table && table->languageId == LANGUAGE_PORTUGUESE) text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

}  // namespace q905
