#pragma once
// Where the export and import dialogs open: the folder the user chose last
// (kept in config_main.ini), else the home folder; never the configuration
// folder, whose files are the program's own.

#include <QString>

namespace q905 {

QString ExchangeStartFolder();
// Keeps the folder of a file the user chose in a dialog for the next one;
// false when it could not be stored (a folder that is not kept is not an error).
bool RememberExchangeFolder(const QString& chosenFile);

}  // namespace q905
