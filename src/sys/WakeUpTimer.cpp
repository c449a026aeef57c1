#include "sys/WakeUpTimer.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

namespace q905 {

WakeUpTimer::WakeUpTimer() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {}

WakeUpTimer::~WakeUpTimer() {
  // The notifier goes before its descriptor, which may be reused once closed;
  // the application owns it only for when the application ends first.
  delete notifier_.data();
  if (fd_ >= 0) ::close(fd_);
}

bool WakeUpTimer::Arm(uint64_t deadlineUs) {
  if (fd_ < 0) return false;
  if (!notifier_) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, app);
    const int fd = fd_;
    QObject::connect(notifier_.data(), &QSocketNotifier::activated, notifier_.data(), [fd] {
      // The expiry count keeps the descriptor readable until it is read.
      uint64_t expiries = 0;
      [[maybe_unused]] const ssize_t n = ::read(fd, &expiries, sizeof expiries);
    });
  }
  itimerspec setting{};
  if (deadlineUs > 0) {
    setting.it_value.tv_sec = static_cast<time_t>(deadlineUs / 1000000u);
    setting.it_value.tv_nsec = static_cast<long>(deadlineUs % 1000000u) * 1000L;
  }
  // Setting the timer also clears an expiry that was not read yet.
  return timerfd_settime(fd_, deadlineUs > 0 ? TFD_TIMER_ABSTIME : 0, &setting, nullptr) == 0;
}

}  // namespace q905
