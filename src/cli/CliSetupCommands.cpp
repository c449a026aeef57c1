#include "cli/CliSetupCommands.h"

#include "cli/Autostart.h"
#include "cli/CliExit.h"
#include "cli/CliOpenRgb.h"
#include "cli/CliThroughProgram.h"
#include "cli/UdevRule.h"
#include "device/Q905Device.h"
#include "sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace q905::cli {
namespace {

int UdevRule(const CliOptions& options, QTextStream& out) {
  if (!options.configDir.isEmpty()) SetConfigFolderOverride(QDir(options.configDir).absolutePath());
  const KeyboardUsbIds ids = ReadKeyboardUsbIds();
  out << UdevRuleText(ids.vendorId, ids.productId, ids.interfaceNumber);
  if (ids.interfaceNumber < 0)
    std::fprintf(stderr,
                 "q905ctl: the rule covers every interface of the device; \"q905ctl probe\" shows the keyboard's, "
                 "for Interface= in the [Device] section of %s\n",
                 QFile::encodeName(ModelConfigFile()).constData());
  return ExitOk;
}

int Autostart(const QStringList& command, QTextStream& out, QString& error) {
  const QString word = command.value(1);
  if (command.size() != 2 ||
      (word != QLatin1String("on") && word != QLatin1String("off") && word != QLatin1String("status"))) {
    error = QStringLiteral("usage: autostart on|off|status");
    return ExitUsage;
  }
  const QString path = AutostartFilePath();
  if (word == QLatin1String("on")) {
    // The q905 installed beside this q905ctl, by its absolute path.
    const QString program = GetAppFolder() + QStringLiteral("q905");
    if (!QFileInfo(program).isExecutable()) {
      error = QStringLiteral("%1 is not there, so there is nothing to start").arg(program);
      return ExitFailed;
    }
    if (!EnableAutostart(program, error)) return ExitFailed;
  } else if (word == QLatin1String("off")) {
    if (!DisableAutostart(error)) return ExitFailed;
  }
  out << "autostart: " << (AutostartEnabled() ? "on" : "off") << " (" << path << ")\n";
  return ExitOk;
}

}  // namespace

std::optional<int> RunSetupCommand(const CliOptions& options, QTextStream& out, QString& error) {
  const QString name = options.command.value(0);
  if (name == QLatin1String("udev-rule") && options.command.size() == 1) return UdevRule(options, out);
  if (name == QLatin1String("autostart")) return Autostart(options.command, out, error);
  if (name == QLatin1String("openrgb")) {
    // A running q905 changes its own setting, and its server with it.
    if (const std::optional<int> status = RunThroughProgram(options, out, error)) return status;
    return OpenRgbCommand(options.command, options.configDir, out, error);
  }
  return std::nullopt;
}

}  // namespace q905::cli
