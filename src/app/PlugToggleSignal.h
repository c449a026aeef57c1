#pragma once
// Test hook of the embedded emulator: SIGUSR1 unplugs the emulated keyboard,
// the next SIGUSR1 plugs it back in, so a test can pull the cable of a
// running program ("kill -USR1 PID"). Only installed with --emulate.

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace q905 {

class PlugToggleSignal : public QObject {
 public:
  // onToggle runs on the event loop, once for each signal.
  explicit PlugToggleSignal(std::function<void()> onToggle);
  ~PlugToggleSignal() override;
  PlugToggleSignal(const PlugToggleSignal&) = delete;
  PlugToggleSignal& operator=(const PlugToggleSignal&) = delete;

 private:
  std::function<void()> onToggle_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace q905
