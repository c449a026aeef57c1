#pragma once
// Text lookup in the current table and the facts derived from it.

#include <QString>

#include "text/TextIds.h"
#include "text/TextTables.h"

namespace q905 {

// The entry of the current table: empty without a current table, "[???]"
// for a negative index, "[n]" at or beyond the end of the table.
QString GetText(int index);
inline QString GetText(TextId id) { return GetText(TextIndex(id)); }

// The character set to use with the UI font. A UI font that is neither the
// current table's preferred font nor "Arial Unicode MS" came from the
// system language's candidates, so on a Chinese system it takes that
// Chinese table's character set.
int GetFontCharset();

// The UI font last chosen by ChooseUiFont; empty before the first choice.
QString GetMainFontName();

// A number with the given decimals and the shown language's decimal
// separator: a comma for Portuguese, a point otherwise.
QString ShownDecimal(double value, int decimals);

}  // namespace q905
