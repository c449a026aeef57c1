#include "cli/CliThroughProgram.h"

#include "cli/CliExit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>

namespace q905::cli {
namespace {

const QString kName = QStringLiteral("org.q905.Keyboard");
const QString kPath = QStringLiteral("/org/q905/Keyboard");
const QString kInterface = QStringLiteral("org.q905.Keyboard1");
// A command writes a profile to the keyboard at most; the update has its own bound.
constexpr int kCommandTimeoutMs = 60000;

bool ProgramRuns(const QDBusConnection& bus) {
  if (!bus.isConnected() || !bus.interface()) return false;
  const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kName);
  return registered.isValid() && registered.value();
}

int ErrorStatus(const QDBusMessage& reply, QString& error) {
  error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
  if (reply.errorName() == kInterface + QStringLiteral(".Error.InvalidArgument")) return ExitUsage;
  if (reply.errorName() == kInterface + QStringLiteral(".Error.Busy") ||
      reply.errorName() == kInterface + QStringLiteral(".Error.NotConnected") ||
      reply.errorName() == kInterface + QStringLiteral(".Error.Failed"))
    return ExitFailed;
  error = QStringLiteral("the running q905 did not answer (%1)").arg(error);
  return ExitFailed;
}

}  // namespace

std::optional<int> RunThroughProgram(const CliOptions& options, QTextStream& out, QString& error) {
  if (options.emulate || !options.configDir.isEmpty()) return std::nullopt;
  // The firmware update keeps to the direct path for now: it asks on this terminal.
  if (options.command.value(0) == QLatin1String("firmware") && options.command.value(1) == QLatin1String("update"))
    return std::nullopt;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!ProgramRuns(bus)) return std::nullopt;
  // File names are taken from this process's folder, as without the program.
  QDBusMessage call = QDBusMessage::createMethodCall(kName, kPath, kInterface, QStringLiteral("RunCommand"));
  call << options.command << QDir::currentPath();
  const QDBusMessage reply = bus.call(call, QDBus::Block, kCommandTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) return ErrorStatus(reply, error);
  const QList<QVariant> answer = reply.arguments();
  if (answer.size() != 3) {
    error = QStringLiteral("the running q905 gave an answer of the wrong form");
    return ExitFailed;
  }
  out << answer[1].toString();
  error = answer[2].toString();
  return answer[0].toInt();
}

}  // namespace q905::cli
