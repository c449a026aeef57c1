#pragma once
// The windows that ask the user about a key assignment: the macro window
// (key combination, fire keys, macros) and the setting dialog's text entry
// (launch a program, send a string), and the shell service that opens them
// for the assignment menu's entries (ShellServices::EditKeyAssignment).

#include "macro/MacroRecord.h"

#include <QRect>

#include <functional>
#include <memory>
#include <optional>

namespace q905 {

class MacroStore;
class ShellServices;
class ShellState;
class DeviceModel;
class TextDialog;
class MacroWindow;

// The macro window on the shell's services; it hears the keyboard hook.
std::unique_ptr<MacroWindow> CreateMacroWindow(MacroStore& store, ShellServices& shell,
                                               std::function<QRect()> mainRect);
// The setting dialog's text entry, browsing for programs.
std::unique_ptr<TextDialog> CreateTextDialog(ShellState& shell, std::function<QRect()> mainRect);
// Lets the shell's services open the dialogs.
void ConnectShellDialogs(ShellServices& shell, MacroWindow* macroWindow, TextDialog* textDialog);

}  // namespace q905
