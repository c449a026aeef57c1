/*
 * Classifies a command by its leading words, read with value() so that a list too short to hold
 * them gives empty strings instead of an index out of range.
 */
#include "cli/ReadOnlyCommand.h"

namespace q905::cli {

bool IsReadOnlyCommand(const QStringList& command) {
  const QString name = command.value(0), verb = command.value(1);
  // "status --json" passes; "status" with any other second word does not.
  const bool plain = command.size() == 1 || (command.size() == 2 && verb == QLatin1String("--json"));
  return (plain && (name == QLatin1String("status") || name == QLatin1String("devices"))) ||
         (name == QLatin1String("macro") && verb == QLatin1String("list")) ||
         (name == QLatin1String("firmware") && verb == QLatin1String("check"));
}

}  // namespace q905::cli
