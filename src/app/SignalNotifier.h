#pragma once
// POSIX signals delivered on the event loop: the handler only writes a byte
// into a socket pair (async-signal-safe), and a socket notifier calls back
// once per signal received. Used for SIGTERM/SIGINT/SIGHUP (a real quit) and
// for the embedded emulator's SIGUSR1 test hook (pull the cable: "kill -USR1
// PID" unplugs, the next one plugs back in).

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace q905 {

class SignalNotifier : public QObject {
 public:
  // The signals go back to their default handling when this is destroyed.
  SignalNotifier(std::initializer_list<int> signalNumbers, std::function<void()> onSignal);
  ~SignalNotifier() override;
  SignalNotifier(const SignalNotifier&) = delete;
  SignalNotifier& operator=(const SignalNotifier&) = delete;

 private:
  std::vector<int> signals_;
  std::function<void()> onSignal_;
  int ends_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace q905
