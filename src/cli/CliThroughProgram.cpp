#include "cli/CliThroughProgram.h"

#include "cli/BusFirmwareUpdate.h"
#include "cli/ProgramCall.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace q905::cli {
namespace {

bool ProgramRuns(const QDBusConnection& bus) {
  if (!bus.isConnected() || !bus.interface()) return false;
  const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kProgramBusName);
  return registered.isValid() && registered.value();
}

}  // namespace

std::optional<int> RunThroughProgram(const CliOptions& options, QTextStream& out, QString& error) {
  if (options.emulate || !options.configDir.isEmpty()) return std::nullopt;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!ProgramRuns(bus)) return std::nullopt;
  // The update asks on this terminal and draws its progress from the program's signal.
  if (options.command.value(0) == QLatin1String("firmware") && options.command.value(1) == QLatin1String("update"))
    return UpdateThroughProgram(bus, options.command, out, error);
  const ProgramAnswer answer = RunCommandInProgram(bus, options.command);
  out << answer.output;
  error = answer.error;
  return answer.status;
}

}  // namespace q905::cli
