#pragma once
// The game profile manager's program choice ("browser"): an open dialog
// that offers folders, files with the execute bit and ".exe" files.

#include <QString>

class QWidget;

namespace q905 {

class ShellState;

// The chosen path, or an empty text when cancelled.
QString ChooseGameProgram(ShellState& state, QWidget* parent, const QString& current);

}  // namespace q905
