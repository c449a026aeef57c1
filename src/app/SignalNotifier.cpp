/*
 * Carries signals from the handler to a callback on the event loop by way of a table, indexed by
 * signal number, that holds the descriptor to write to. The table is shared by the whole process,
 * so a later notifier for the same signal takes its entry over.
 */
#include "app/SignalNotifier.h"

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace q905 {
namespace {

// The write end for each signal number; read only in the handler.
std::array<volatile sig_atomic_t, 65> writeEnds = [] {
  std::array<volatile sig_atomic_t, 65> ends{};
  for (auto& end : ends) end = -1;
  return ends;
}();

void OnSignal(int signal) {
  if (signal < 0 || signal >= int(writeEnds.size())) return;
  const int end = writeEnds[size_t(signal)];
  const char byte = 1;
  // A full socket means enough deliveries are already pending.
  if (end >= 0) (void)!::write(end, &byte, 1);
}

}  // namespace

SignalNotifier::SignalNotifier(std::initializer_list<int> signalNumbers, std::function<void()> onSignal)
    : signals_(signalNumbers), onSignal_(std::move(onSignal)) {
  // On failure no handler is installed. Non-blocking ends matter on both sides: the handler cannot
  // stall on a full socket, and the read loop below ends once the socket is empty.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends_) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(ends_[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    ssize_t got = 0;
    while ((got = ::read(ends_[0], bytes, sizeof bytes)) > 0)
      for (ssize_t i = 0; i < got; ++i)
        if (onSignal_) onSignal_();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : signals_) {
    if (signal <= 0 || signal >= int(writeEnds.size())) continue;
    // Set before sigaction, so the very first signal already finds its descriptor.
    writeEnds[size_t(signal)] = ends_[1];
    ::sigaction(signal, &action, nullptr);
  }
}

SignalNotifier::~SignalNotifier() {
  // Handlers and table entries go first, then the notifier, then the descriptors; otherwise a late
  // signal could write into a closed or reused descriptor.
  for (int signal : signals_) {
    if (signal <= 0 || signal >= int(writeEnds.size())) continue;
    ::signal(signal, SIG_DFL);
    writeEnds[size_t(signal)] = -1;
  }
  notifier_.reset();
  for (int& end : ends_) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

}  // namespace q905
