/*
 * Hands one command line to the running program over D-Bus and turns what comes back into an exit
 * status, output and error line. RunCommandInProgram blocks until a reply or the timeout; whatever
 * is not a normal reply goes through ProgramErrorStatus, which tells the program's own errors from
 * failures of the call.
 */
#include "cli/ProgramCall.h"

#include "cli/CliExit.h"

#include <QDir>

namespace q905::cli {
namespace {

// A command writes a profile to the keyboard at most; the update has its own bound.
constexpr int kCommandTimeoutMs = 60000;

}  // namespace

int ProgramErrorStatus(const QDBusMessage& reply, QString& error) {
  // The error's name stands in when it carries no message, so the user still sees a reason.
  error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
  if (reply.errorName() == kProgramBusInterface + QStringLiteral(".Error.InvalidArgument")) return ExitUsage;
  if (reply.errorName() == kProgramBusInterface + QStringLiteral(".Error.Busy") ||
      reply.errorName() == kProgramBusInterface + QStringLiteral(".Error.NotConnected") ||
      reply.errorName() == kProgramBusInterface + QStringLiteral(".Error.Failed"))
    return ExitFailed;
  // Other names, such as the bus's NoReply after the 60 s limit, are not among the program's
  // errors listed above, so the text says that no answer came.
  error = QStringLiteral("the running q905 did not answer (%1)").arg(error);
  return ExitFailed;
}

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
  // The answer is three values in fixed order: status, output, error line.
  if (words.size() != 3) return {ExitFailed, {}, QStringLiteral("the running q905 gave an answer of the wrong form")};
  return {words[0].toInt(), words[1].toString(), words[2].toString()};
}

}  // namespace q905::cli
