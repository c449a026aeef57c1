#pragma once
// The debug trace's categories, one per area of the program. Their debug
// messages are off until --debug, Q905_DEBUG=1 or QT_LOGGING_RULES (for
// example "q905.hid.debug=true") switch them on; sys/Trace.h writes them.

#include <QLoggingCategory>

namespace q905 {

Q_DECLARE_LOGGING_CATEGORY(lcHid)       // q905.hid: transfers, arrival and removal of HID devices
Q_DECLARE_LOGGING_CATEGORY(lcDevice)    // q905.device: claims and losses of the keyboard object
Q_DECLARE_LOGGING_CATEGORY(lcKeyboard)  // q905.keyboard: key assignments edited in dialogs
Q_DECLARE_LOGGING_CATEGORY(lcMacro)     // q905.macro: macro files imported and exported
Q_DECLARE_LOGGING_CATEGORY(lcGame)      // q905.game: game switching's watcher and matches
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)    // q905.update: firmware packets, unlock steps, refused files
Q_DECLARE_LOGGING_CATEGORY(lcShell)     // q905.shell: shell services that decline to act
Q_DECLARE_LOGGING_CATEGORY(lcDisplay)   // q905.display: the display platform chosen at start
Q_DECLARE_LOGGING_CATEGORY(lcProcess)   // q905.process: waits on other processes

}  // namespace q905
