#pragma once
// The item names of the generated skins as C++ constants, so a window that
// names an item the default skin lacks fails to compile.

#include "Source.h"

#include <string>
#include <vector>

namespace q905::skingen {

struct NamedWindow {
  std::string space;  // the C++ namespace: the source's path, "Q905/keyboard.skin" -> q905_keyboard
  SourceWindow window;
};

// The namespace for a source path relative to the source folder.
std::string ItemSpaceName(const std::string& relativePath);
// "Update FW BORWSE" -> UpdateFwBorwse, "BUTTON_Start_Record" -> ButtonStartRecord:
// words split at every character that cannot be in a name, a word in
// capitals kept as one capital and the rest lower case.
std::string ItemConstantName(const std::string& itemName);

// The header text, or empty with the problem in error when two items of one
// skin would get the same constant.
std::string ItemNamesHeader(const std::vector<NamedWindow>& windows, std::string& error);

}  // namespace q905::skingen
