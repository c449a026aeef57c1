#pragma once
// The program's SDK server as its settings say, for the program's whole run:
// a change of the settings starts it, stops it or moves it to another port
// at once. q905ctl's openrgb commands, run by the program over the bus,
// reach it through Running().

#include "openrgb/ServerSettings.h"

#include <QString>

#include <memory>

namespace q905 {
class KeyboardService;
}

namespace q905::sdk {

class SdkServer;

struct ServerState {
  ServerSettings settings;  // as last applied
  bool listening = false;
  quint16 port = 0;  // the port listened on
  QString problem;   // why it does not listen while the setting is on
};

class ServerControl {
 public:
  // location: the hidraw node or "emulated", the controller's location.
  ServerControl(KeyboardService& service, const QString& location);
  ~ServerControl();
  ServerControl(const ServerControl&) = delete;
  ServerControl& operator=(const ServerControl&) = delete;

  // Starts, stops or re-ports the server; a port that cannot be had is said
  // once on stderr, and the program goes on without the server.
  void Apply(const ServerSettings& settings);
  ServerState State() const;

  // The control of this process while one lives (the program's); none in q905ctl.
  static ServerControl* Running();

 private:
  std::unique_ptr<SdkServer> server_;
  ServerSettings settings_;
  QString problem_;
};

// "listening on the loopback addresses, port N", "not listening: WHY" or "not listening".
QString DescribeState(const ServerState& state);

}  // namespace q905::sdk
