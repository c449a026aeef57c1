#pragma once
#include <string_view>

namespace q905 {

// The raw data file of a table by language id 0..3 (empty for other ids),
// compiled in from src/text/tables.
std::string_view TextTableData(int languageId);

}  // namespace q905
