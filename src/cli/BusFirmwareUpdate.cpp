/*
 * Runs a firmware update through the already running program instead of opening the keyboard
 * itself. The file is checked there first, then the keyboard's state is asked for, then the user
 * confirms unless told otherwise, and only then is the update called. While the reply is awaited
 * in a local event loop, progress signals reach the printer, which turns them into status lines
 * and, on a terminal, a bar.
 */
#include "cli/BusFirmwareUpdate.h"

#include "cli/CliCommandsDetail.h"
#include "cli/CliExit.h"
#include "cli/ProgramCall.h"
#include "text/Language.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QEventLoop>

namespace q905::cli {
namespace {

// The program bounds the update itself; this only ends a wait for a program that hangs.
constexpr int kUpdateTimeoutMs = 15 * 60 * 1000;

// "version 1.04, sum ..., accepted": the file's version in the verdict line.
QString VerdictVersion(const QString& line) {
  // Words count from 0, so word 1 of the example is "1.04," and loses its comma.
  const QString word = line.section(QLatin1Char(' '), 1, 1);
  return word.endsWith(QLatin1Char(',')) ? word.chopped(1) : word;
}

}  // namespace

// Takes both kinds of signal, a new status text or a new percent, and compares with the last one
// to see which it is. A percent of -1 means no bar has begun: its text is printed and nothing is
// drawn.
void BusProgressPrinter::Progress(int percent, const QString& text) {
  if (text != text_ && !text.isEmpty()) {
    // A status text ends the bar's line, as the direct update's completion does.
    if (terminal_ && percent_ >= 0 && !completed_) out_ << "\n";
    out_ << text << "\n";
  }
  text_ = text;
  // A bar that starts again after a completed one is the next pass (the verification).
  if (completed_ && percent >= 0 && percent < percent_) completed_ = false;
  // A repeated 100 draws nothing. After 100 a 0 counts as a new pass, so the bar is drawn again on
  // its own line.
  if (percent != percent_ && percent >= 0 && !completed_) {
    if (terminal_) DrawProgressBar(out_, percent, 0, 0);
    if (percent >= 100) {
      completed_ = true;
      if (terminal_) out_ << "\n";
    }
  }
  percent_ = percent;
  out_.flush();
}

int UpdateThroughProgram(QDBusConnection& bus, const QStringList& command, QTextStream& out, QString& error) {
  // value() gives an empty string when there is no third word, while last() below needs a command
  // that is not empty.
  const bool yes = command.value(2) == QLatin1String("--yes");
  const QString file = command.last();
  // The verdict line and its error exactly as "firmware check" gives them.
  const ProgramAnswer check = RunCommandInProgram(bus, {QStringLiteral("firmware"), QStringLiteral("check"), file});
  out << check.output;
  out.flush();
  if (check.status != ExitOk) {
    error = check.error;
    return check.status;
  }
  const QDBusMessage status = bus.call(
      QDBusMessage::createMethodCall(kProgramBusName, kProgramBusPath, kProgramBusInterface, QStringLiteral("Status")));
  // A failed call leaves the map empty; claimed then reads as false and the fallback text below is
  // used.
  const QVariantMap keyboard = status.type() == QDBusMessage::ReplyMessage && !status.arguments().isEmpty()
                                   ? qdbus_cast<QVariantMap>(status.arguments().constFirst())
                                   : QVariantMap();
  if (!keyboard.value(QStringLiteral("claimed")).toBool()) {
    error = keyboard.value(QStringLiteral("problem")).toString();
    if (error.isEmpty()) error = QStringLiteral("the running q905 did not say how the keyboard is");
    return ExitFailed;
  }
  if (!yes) {
    StartLanguage();
    if (!ConfirmUpdate(out, keyboard.value(QStringLiteral("deviceName")).toString(), VerdictVersion(check.output))) {
      error = QStringLiteral("not confirmed; nothing was sent");
      return ExitFailed;
    }
  }
  BusProgressPrinter printer(out, OnTerminal());
  // Connected before the call is sent, so the first progress signals are not missed.
  bus.connect(kProgramBusName, kProgramBusPath, kProgramBusInterface, QStringLiteral("FirmwareProgress"), &printer,
              SLOT(Progress(int, QString)));
  QDBusMessage call = QDBusMessage::createMethodCall(kProgramBusName, kProgramBusPath, kProgramBusInterface,
                                                     QStringLiteral("UpdateFirmware"));
  // The program runs in a folder of its own and refuses relative paths.
  call << QDir::current().absoluteFilePath(file);
  // Asynchronous, because a blocking call would hold the progress signals back until the update is
  // over.
  QDBusPendingCallWatcher watcher(bus.asyncCall(call, kUpdateTimeoutMs));
  QEventLoop loop;
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
  if (!watcher.isFinished()) loop.exec();
  bus.disconnect(kProgramBusName, kProgramBusPath, kProgramBusInterface, QStringLiteral("FirmwareProgress"), &printer,
                 SLOT(Progress(int, QString)));
  const QDBusMessage reply = watcher.reply();
  if (reply.type() == QDBusMessage::ReplyMessage) return ExitOk;
  return ProgramErrorStatus(reply, error);
}

}  // namespace q905::cli
