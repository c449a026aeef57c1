#include "sys/LogCategories.h"

namespace q905 {

// Debug messages are off by default; warnings and above stay on.
Q_LOGGING_CATEGORY(lcHid, "q905.hid", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDevice, "q905.device", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKeyboard, "q905.keyboard", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMacro, "q905.macro", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGame, "q905.game", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdate, "q905.update", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "q905.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDisplay, "q905.display", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProcess, "q905.process", QtInfoMsg)

}  // namespace q905
