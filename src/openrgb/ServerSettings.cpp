/*
 * Keeps the server's switches and port in an ini file: reading replaces an unusable port with the
 * default, and writing stores the server switch and the port only.
 */
#include "openrgb/ServerSettings.h"

#include "sys/Ini.h"
#include "sys/Paths.h"

namespace q905::sdk {
namespace {
const QString Section = QStringLiteral("OpenRGB");
}

QString SettingsFile() { return GetConfigPath() + QStringLiteral("config_main.ini"); }

ServerSettings ReadServerSettings(const QString& file) {
  ServerSettings settings;
  settings.server = ReadIniInteger(file, Section, QStringLiteral("Server"), 0) == 1;
  const int port = ReadIniInteger(file, Section, QStringLiteral("Port"), DefaultPort);
  settings.port = port >= 1 && port <= 65535 ? port : DefaultPort;
  settings.allowOtherUsers = ReadIniInteger(file, Section, QStringLiteral("AllowOtherUsers"), 0) == 1;
  return settings;
}

// Port is tried only once Server has been written, so false can still leave the new switch in the
// file.
bool WriteServerSettings(const QString& file, bool server, int port) {
  return WriteIniInteger(file, Section, QStringLiteral("Server"), server ? 1 : 0) &&
         WriteIniInteger(file, Section, QStringLiteral("Port"), port);
}

}  // namespace q905::sdk
