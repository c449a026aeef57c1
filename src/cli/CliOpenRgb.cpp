/*
 * Reads or changes the stored server setting, then reports it. The words are checked before any
 * file is touched; "on" and "off" write the settings file and read it back, and if a server
 * control is running in this process, it is given the new values and asked for its state.
 */
#include "cli/CliOpenRgb.h"

#include "cli/CliExit.h"
#include "openrgb/ServerControl.h"
#include "openrgb/ServerSettings.h"
#include "sys/Paths.h"

#include <QDir>

namespace q905::cli {

int OpenRgbCommand(const QStringList& command, const QString& configDir, QTextStream& out, QString& error) {
  const QString word = command.value(1);
  const bool on = word == QLatin1String("on");
  // Stays empty for a port that is no number or out of range, which then fails the check of the
  // words.
  std::optional<int> port;
  if (on && command.size() == 4 && command.value(2) == QLatin1String("--port")) {
    bool number = false;
    const int value = command.value(3).toInt(&number);
    if (number && value >= 1 && value <= 65535) port = value;
  }
  const bool wellFormed = (on && (command.size() == 2 || port)) ||
                          (command.size() == 2 && (word == QLatin1String("off") || word == QLatin1String("status")));
  if (!wellFormed) {
    error = QStringLiteral("usage: openrgb on [--port N]|off|status (N 1 to 65535)");
    return ExitUsage;
  }
  // Must precede SettingsFile, whose path is taken right after.
  if (!configDir.isEmpty()) SetConfigFolderOverride(QDir(configDir).absolutePath());
  const QString file = sdk::SettingsFile();
  sdk::ServerSettings settings = sdk::ReadServerSettings(file);
  if (word != QLatin1String("status")) {
    // Without "--port", and for "off", the stored port is written back unchanged.
    if (!QDir().mkpath(GetConfigPath()) || !sdk::WriteServerSettings(file, on, port.value_or(settings.port))) {
      error = QStringLiteral("cannot write %1").arg(file);
      return ExitFailed;
    }
    settings = sdk::ReadServerSettings(file);
  }
  out << "openrgb: " << (settings.server ? "on" : "off") << ", port " << settings.port;
  // Run by the program: its server follows the setting at once.
  sdk::ServerControl* control = sdk::ServerControl::Running();
  if (!control) {
    out << " (the setting; q905 takes it at its start)\n";
    return ExitOk;
  }
  // "status" only asks and applies nothing.
  if (word != QLatin1String("status")) control->Apply(settings);
  out << "; " << sdk::DescribeState(control->State()) << "\n";
  return ExitOk;
}

}  // namespace q905::cli
