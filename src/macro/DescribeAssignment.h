#pragma once
#include "macro/MacroRecord.h"

#include <QString>

#include <functional>

namespace q905 {

// Text table lookup by index, and the name of a usage code (empty when the
// key has no name).
using TextLookup = std::function<QString(int)>;
using KeyNameLookup = std::function<QString(uint16_t)>;

// Dialog modes of the macro window.
enum AssignmentDialogMode {
  DialogKeyCombination = 0,
  DialogMouseFire = 1,
  DialogKeyboardFire = 2,
  DialogMacroManagement = 3,
  DialogMacroSelect = 4,
};

// The program's lookups: the current text table and the key name tables.
QString ProgramText(int index);
QString ProgramKeyName(uint16_t usage);

// The short text shown for a key assignment in the given dialog mode.
QString DescribeAssignment(int mode, const MacroRecord& assignment, const TextLookup& text,
                           const KeyNameLookup& keyName);
inline QString DescribeAssignment(int mode, const MacroRecord& assignment) {
  return DescribeAssignment(mode, assignment, ProgramText, ProgramKeyName);
}

}  // namespace q905
