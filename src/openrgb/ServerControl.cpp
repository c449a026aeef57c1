#include "openrgb/ServerControl.h"

#include "openrgb/SdkServer.h"

#include <cstdio>

namespace q905::sdk {
namespace {
ServerControl* running = nullptr;
}

ServerControl::ServerControl(KeyboardService& service, const QString& location) {
  ServerOptions options;
  options.location = location;
  // One server object for the whole run: a change may arrive while one of
  // its clients' packets is handled (the keyboard's transfers run the event
  // loop), so it is stopped and started again, never destroyed meanwhile.
  server_ = std::make_unique<SdkServer>(service, options);
  running = this;
}

ServerControl::~ServerControl() {
  if (running == this) running = nullptr;
}

ServerControl* ServerControl::Running() { return running; }

void ServerControl::Apply(const ServerSettings& settings) {
  const bool same = settings_.server == settings.server && settings_.port == settings.port &&
                    settings_.allowOtherUsers == settings.allowOtherUsers;
  settings_ = settings;
  // The clients of a server that stays as it is keep their connections.
  if (same && (server_->Listening() || !settings.server)) return;
  server_->Stop();
  problem_.clear();
  if (!settings.server) return;
  server_->SetPort(quint16(settings.port), settings.allowOtherUsers);
  QString problem;
  if (!server_->Start(&problem)) {
    problem_ = problem;
    std::fprintf(stderr, "q905: %s; running without it\n", qPrintable(problem));
  }
}

ServerState ServerControl::State() const {
  ServerState state;
  state.settings = settings_;
  state.listening = server_->Listening();
  state.port = server_->Port();
  state.problem = problem_;
  return state;
}

QString DescribeState(const ServerState& state) {
  if (state.listening) return QStringLiteral("listening on the loopback addresses, port %1").arg(state.port);
  if (!state.problem.isEmpty()) return QStringLiteral("not listening: %1").arg(state.problem);
  return QStringLiteral("not listening");
}

}  // namespace q905::sdk
