#include "cli/CliThroughProgram.h"

#include "cli/BusFirmwareUpdate.h"
#include "cli/CliExit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>

namespace q905::cli {
namespace {

// A command writes a profile to the keyboard at most; the update has its own bound.
constexpr int kCommandTimeoutMs = 60000;

bool ProgramRuns(const QDBusConnection& bus) {
  if (!bus.isConnected() || !bus.interface()) return false;
  const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kProgramBusName);
  return registered.isValid() && registered.value();
}

}  // namespace

int ProgramErrorStatus(const QDBusMessage& reply, QString& error) {
  error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
  if (reply.errorName() == kProgramBusInterface + QStringLiteral(".Error.InvalidArgument")) return ExitUsage;
  if (reply.errorName() == kProgramBusInterface + QStringLiteral(".Error.Busy") ||
      reply.errorName() == kProgramBusInterface + QStringLiteral(".Error.NotConnected") ||
      reply.errorName() == kProgramBusInterface + QStringLiteral(".Error.Failed"))
    return ExitFailed;
  error = QStringLiteral("the running q905 did not answer (%1)").arg(error);
  return ExitFailed;
}

namespace {

ProgramAnswer RunCommandInProgram(QDBusConnection& bus, const QStringList& command) {
  // File names are taken from this process's folder, as without the program.
  QDBusMessage call = QDBusMessage::createMethodCall(kProgramBusName, kProgramBusPath, kProgramBusInterface,
                                                     QStringLiteral("RunCommand"));
  call << command << QDir::currentPath();
  const QDBusMessage reply = bus.call(call, QDBus::Block, kCommandTimeoutMs);
  ProgramAnswer answer;
  if (reply.type() != QDBusMessage::ReplyMessage) {
    answer.status = ProgramErrorStatus(reply, answer.error);
    return answer;
  }
  const QList<QVariant> words = reply.arguments();
  if (words.size() != 3) return {ExitFailed, {}, QStringLiteral("the running q905 gave an answer of the wrong form")};
  return {words[0].toInt(), words[1].toString(), words[2].toString()};
}

}  // namespace

std::optional<int> RunThroughProgram(const CliOptions& options, QTextStream& out, QString& error) {
  if (options.emulate || !options.configDir.isEmpty()) return std::nullopt;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!ProgramRuns(bus)) return std::nullopt;
  const RunInProgram run = [&bus](const QStringList& command) { return RunCommandInProgram(bus, command); };
  // The update asks on this terminal and draws its progress from the program's signal.
  if (options.command.value(0) == QLatin1String("firmware") && options.command.value(1) == QLatin1String("update"))
    return UpdateThroughProgram(bus, options.command, run, out, error);
  const ProgramAnswer answer = run(options.command);
  out << answer.output;
  error = answer.error;
  return answer.status;
}

}  // namespace q905::cli
