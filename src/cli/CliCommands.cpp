// Dispatching the commands of q905ctl, and the device, status and profile
// commands.

#include "cli/CliCommands.h"

#include "cli/CliBringUp.h"
#include "cli/CliCommandsDetail.h"
#include "cli/CliJson.h"
#include "cli/CliSession.h"
#include "cli/CliThroughProgram.h"
#include "cli/CommandTarget.h"
#include "cli/CliSetupCommands.h"
#include "cli/ProfileStatus.h"
#include "device/KeyboardLimits.h"
#include "keyboard/KeyActionCaption.h"
#include "keyboard/LightingTables.h"
#include "macro/DescribeAssignment.h"
#include "sys/SystemHelpers.h"
#include "text/Texts.h"

#include <algorithm>

namespace q905::cli {

// An empty word needs its own test, since all_of is true of an empty range. At most nine digits
// pass, so the largest value, 999999999, fits a 32-bit int; leading zeros count towards the nine,
// and "007" gives 7. Both ends of the range are inclusive.
std::optional<int> ParseNumber(const QString& word, int first, int last) {
  // Digits only: " 3" and "+3" are not numbers here.
  if (word.isEmpty() || word.size() > 9 ||
      !std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return std::nullopt;
  bool ok = false;
  const int value = word.toInt(&ok);
  if (!ok || value < first || value > last) return std::nullopt;
  return value;
}

int Usage(QString& error, const QString& text) {
  error = text;
  return ExitUsage;
}

int Failed(QString& error, const QString& text) {
  error = text;
  return ExitFailed;
}

// InvalidArgument is the one service error reported as status 2, as if the words had been wrong;
// the other errors give 1. On success error is left as it was.
int Outcome(const ServiceResult& result, QString& error) {
  if (result.Ok()) return ExitOk;
  error = result.message;
  return result.error == ServiceError::InvalidArgument ? ExitUsage : ExitFailed;
}

namespace {

// Unlike Status this does not ask for KeyboardReady, so a keyboard that is attached but not usable
// is still listed.
int Devices(CommandTarget& session, QTextStream& out, QString& error) {
  KeyboardDevice& keyboard = session.Keyboard();
  int found = 0;
  for (const HidDeviceRef& device : session.Controller().Devices()) {
    // The keyboard's own device is checked out, so ask the match directly.
    if (!keyboard.MatchHidDevice(*device)) continue;
    const uint16_t version = device->Attributes().versionNumber;
    // Both ends belong to the supported range: a version equal to minVersion or maxVersion is
    // compatible.
    const bool compatible = keyboard.Info().minVersion <= version && version <= keyboard.Info().maxVersion;
    out << keyboard.Info().name << " (" << device->ProductName() << "): firmware " << VersionText(version) << ", "
        << (compatible ? "compatible" : "not compatible") << "\n";
    ++found;
  }
  if (found > 0) return ExitOk;
  // An empty list has two causes. If nodes were refused, the access problem is told instead,
  // because the keyboard may be among them.
  return Failed(error, session.HasRefusedNodes() ? session.AccessProblem() : QStringLiteral("no keyboard found"));
}

// Nothing is written to out until the keyboard is known to be ready, so a failure leaves only the
// error line.
int Status(CommandTarget& session, QTextStream& out, QString& error) {
  if (!session.KeyboardReady()) return Failed(error, session.KeyboardProblem());
  KeyboardDevice& keyboard = session.Keyboard();
  KeyboardModel& model = session.Model();
  const int active = keyboard.Selection.active;
  // Selection.current is a field of the shared keyboard object, so this outlasts the call: after
  // it, current and active name the same profile.
  keyboard.Selection.current = active;
  out << "device: " << keyboard.Info().name << " (" << keyboard.ProductName << "), firmware "
      << VersionText(uint16_t(keyboard.DeviceVersion)) << "\n";
  WriteProfileStatus(model, active, keyboard.Info().presetKeyCaption, out);
  return ExitOk;
}

// Profile N of the command, or none with the usage error.
std::optional<int> ProfileArgument(const QString& word, QString& error) {
  // The user counts profiles from 1 and the service from 0, so "3" is returned as index 2.
  const auto number = ParseNumber(word, 1, ProfileCount);
  if (!number) error = QStringLiteral("profile must be 1 to %1, not \"%2\"").arg(QString::number(ProfileCount), word);
  return number ? std::optional<int>(*number - 1) : std::nullopt;
}

// Runs the profile verbs in three steps: the shape of the words, the profile number, then the
// service call. The first two need no session, so CheckCliCommand gets the same usage errors from
// here as a real run would.
int Profile(CommandTarget* session, const QStringList& args, QString& error) {
  const QString verb = args.value(1);
  const bool withFile = verb == QLatin1String("export") || verb == QLatin1String("import");
  const bool plain = verb == QLatin1String("activate") || verb == QLatin1String("reset");
  // The counts include the word "profile" itself: "profile reset 2" is three words, "profile
  // export 2 FILE" four. An unknown verb sets neither flag and ends here too.
  if (!(withFile && args.size() == 4) && !(plain && args.size() == 3))
    return Usage(error, QStringLiteral("usage: profile activate|reset N, or profile export|import N FILE"));
  const auto p = ProfileArgument(args[2], error);
  if (!p) return ExitUsage;
  if (!session) return ExitOk;
  KeyboardService& service = session->Service();
  if (verb == QLatin1String("export")) return Outcome(service.ExportProfile(*p, args[3]), error);
  if (verb == QLatin1String("import")) return Outcome(service.ImportProfile(*p, args[3]), error);
  if (verb == QLatin1String("reset")) return Outcome(service.ResetProfile(*p), error);
  // The check of the words lets four verbs through and three have returned above, so this is
  // "activate". A new verb needs its own line before this one.
  return Outcome(service.ActivateProfile(*p), error);
}

}  // namespace

// Picks the handler by the first word. The handlers that take a session pointer check their words
// first and return ExitOk on null before they use it; a new command has to keep that order, or
// CheckCliCommand would dereference null.
int RunCliCommand(CommandTarget* session, const QStringList& command, QTextStream& out, QString& error) {
  const QString name = command.value(0);
  const bool json = command.size() == 2 && command[1] == QLatin1String("--json");
  const bool plain = command.size() == 1;
  // Devices, Status and their JSON forms take the session by reference, so null has to stop here.
  // Other words after either name, as in "devices all", make plain and json both false and fall
  // through to the unknown command error.
  if ((name == QLatin1String("devices") || name == QLatin1String("status")) && (plain || json) && !session)
    return ExitOk;
  if (name == QLatin1String("devices") && plain) return Devices(*session, out, error);
  if (name == QLatin1String("devices") && json) return DevicesJson(*session, out, error);
  if (name == QLatin1String("status") && plain) return Status(*session, out, error);
  if (name == QLatin1String("status") && json) return StatusJson(*session, out, error);
  if (name == QLatin1String("profile")) return Profile(session, command, error);
  if (name == QLatin1String("key")) return KeySet(session, command, error);
  if (name == QLatin1String("light")) return LightSet(session, command, error);
  if (name == QLatin1String("macro")) return Macro(session, command, out, error);
  if (name == QLatin1String("firmware")) return Firmware(session, command, out, error);
  return Usage(error, QStringLiteral("unknown command \"%1\" (try --help)").arg(command.join(QLatin1Char(' '))));
}

int RunCliCommand(CommandTarget& session, const QStringList& command, QTextStream& out, QString& error) {
  return RunCliCommand(&session, command, out, error);
}

// The stream is there for the signature alone: with a null session the handlers return before they
// print, so nothing is lost with the local string.
int CheckCliCommand(const QStringList& command, QString& error) {
  QString nothing;
  QTextStream out(&nothing);
  return RunCliCommand(nullptr, command, out, error);
}

// The target is built on the session's service for this one call, so the session has to outlive
// it.
int RunCliCommand(CliSession& session, const QStringList& command, QTextStream& out, QString& error) {
  CommandTarget target(session.Service());
  return RunCliCommand(target, command, out, error);
}

// Tries the cheapest way to answer first: help and version, then the setup and bring-up commands,
// the check of the words, the running program, and last a session of its own. Each step either
// returns the exit status or leaves the command to the next.
int RunQ905ctl(const QStringList& arguments, QTextStream& out, QString& error) {
  const std::optional<CliOptions> options = ParseCliOptions(arguments, error);
  if (!options) return ExitUsage;
  if (options->help) {
    out << CliHelpText();
    return ExitOk;
  }
  if (options->version) {
    out << "q905ctl " << GetFileVersionText() << "\n";
    return ExitOk;
  }
  // An empty optional means the command belongs to someone else. These two calls must come before
  // CheckCliCommand, which knows neither group and would report "probe" as an unknown command.
  if (const std::optional<int> status = RunSetupCommand(*options, out, error)) return *status;
  if (const std::optional<int> status = RunBringUpCommand(*options, out, error)) return *status;
  // A command line that is wrong is told before the program, the lock or the keyboard is asked.
  if (const int usage = CheckCliCommand(options->command, error); usage != ExitOk) return usage;
  // Only when this gives no status is a CliSession built, so a command already answered here does
  // not run a second time.
  if (const std::optional<int> status = RunThroughProgram(*options, out, error)) return *status;
  CliSession session(*options);
  if (!session.Start(error)) return ExitFailed;
  // The command runs first, as the argument; Finish then receives its status and decides the one
  // returned. After a failed Start, Finish is not called.
  return session.Finish(RunCliCommand(session, options->command, out, error), error);
}

}  // namespace q905::cli
