/*
 * Carries SIGUSR1 from the signal handler to the Qt event loop through a socket pair: the handler
 * writes a byte, and the notifier drains the other end and runs the callback per byte. The
 * descriptors are file-wide because a handler receives no object, so one instance may exist at a
 * time. If the pair cannot be created, no handler is installed.
 */
#include "app/PlugToggleSignal.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace q905 {
namespace {

int pipeEnds[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  // Only async-signal-safe calls here; one byte is one toggle.
  (void)!::write(pipeEnds[1], &byte, 1);
}

}  // namespace

PlugToggleSignal::PlugToggleSignal(std::function<void()> onToggle) : onToggle_(std::move(onToggle)) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0)
      for (ssize_t i = 0; i < got; ++i)
        if (onToggle_) onToggle_();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGUSR1, &action, nullptr);
}

PlugToggleSignal::~PlugToggleSignal() {
  ::signal(SIGUSR1, SIG_DFL);
  notifier_.reset();
  for (int& end : pipeEnds) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

}  // namespace q905
