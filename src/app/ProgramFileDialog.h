#pragma once
// The open dialog that offers programs to start: folders, files with the
// execute bit, and Windows programs (*.exe) that run through Wine.

#include <QString>

class QWidget;

namespace q905 {

// Opens in the folder (the working folder when empty) with the current path
// chosen; the chosen path, or an empty text when cancelled.
QString ChooseProgramFile(QWidget* parent, const QString& folder, const QString& current);

}  // namespace q905
