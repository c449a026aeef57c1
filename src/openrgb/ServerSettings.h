#pragma once
// The server's settings in config_main.ini, section [OpenRGB]: Server=0|1
// (off by default), Port (6742), AllowOtherUsers=0|1 (off: other users'
// processes are refused).

#include <QString>

namespace q905::sdk {

inline constexpr int DefaultPort = 6742;

struct ServerSettings {
  bool server = false;
  int port = DefaultPort;
  bool allowOtherUsers = false;
};

QString SettingsFile();
// A port outside 1..65535 reads as the default.
ServerSettings ReadServerSettings(const QString& file);
// Server and Port; false when the file could not be written.
bool WriteServerSettings(const QString& file, bool server, int port);

}  // namespace q905::sdk
