#include "cli/ProgramCommand.h"

#include "cli/CliCommands.h"
#include "cli/CliOpenRgb.h"
#include "cli/CommandTarget.h"
#include "cli/ReadOnlyCommand.h"
#include "sys/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>

namespace q905::cli {

ProgramCommandOutcome RunProgramCommand(KeyboardService& service, const QStringList& command, const QString& folder) {
  ProgramCommandOutcome outcome;
  // Relative names are q905ctl's: the command runs in its folder, and the
  // program's own folder comes back after it.
  const QString ownFolder = QDir::currentPath();
  if (!QFileInfo(folder).isAbsolute() || !QDir::setCurrent(folder)) {
    outcome.status = ExitFailed;
    outcome.error = QStringLiteral("the running q905 cannot use the folder %1").arg(folder);
    return outcome;
  }
  const auto back = qScopeGuard([&ownFolder] { QDir::setCurrent(ownFolder); });
  // The update asks on q905ctl's terminal and shows its progress there: it
  // has a method of its own.
  if (command.value(0) == QLatin1String("firmware") && command.value(1) == QLatin1String("update")) {
    outcome.status = ExitUsage;
    outcome.error = QStringLiteral("firmware update goes through the UpdateFirmware method");
    return outcome;
  }
  KeyboardModel& model = service.Model();
  MacroStore& macros = service.Macros();
  // Only this command's write failures count, as when q905ctl runs it.
  model.TakeWriteFailures();
  macros.TakeSaveFailure();
  QTextStream out(&outcome.output);
  CommandTarget target(service);
  // A command that only reads leaves the profile the windows show as it was.
  KeyboardDevice* keyboard = service.Keyboard();
  const int shownProfile = keyboard ? keyboard->Selection.current : 0;
  if (command.value(0) == QLatin1String("openrgb"))
    outcome.status = OpenRgbCommand(command, QString(), out, outcome.error);
  else
    outcome.status = RunCliCommand(target, command, out, outcome.error);
  out.flush();
  if (keyboard && IsReadOnlyCommand(command)) keyboard->Selection.current = shownProfile;
  QStringList unwritten = model.TakeWriteFailures();
  if (macros.TakeSaveFailure()) unwritten << MacroStore::FilePath();
  if (!unwritten.isEmpty() && outcome.status == ExitOk) {
    QStringList reasons;
    for (const QString& file : unwritten) reasons << WriteFailure(file);
    outcome.error = reasons.join(QStringLiteral("; "));
    outcome.status = ExitFailed;
  }
  return outcome;
}

}  // namespace q905::cli
