#pragma once
// The wake-up of a blocking pass of the Qt event loop, at a deadline kept to
// the microsecond: a timerfd watched by a socket notifier. A QTimer counts
// whole milliseconds, which is too coarse for the 2 ms transfer gap.

#include <QPointer>

#include <cstdint>

class QSocketNotifier;

namespace q905 {

class WakeUpTimer {
 public:
  WakeUpTimer();
  ~WakeUpTimer();
  WakeUpTimer(const WakeUpTimer&) = delete;
  WakeUpTimer& operator=(const WakeUpTimer&) = delete;

  // Arms the timer for the CLOCK_MONOTONIC time in microseconds; 0 disarms
  // it. A deadline already past wakes the next pass at once. False when
  // there is no timerfd or no application to watch it in.
  bool Arm(uint64_t deadlineUs);

 private:
  int fd_ = -1;
  // Made in the application's thread on first use and owned by the
  // application, so it never outlives the event dispatcher it is registered with.
  QPointer<QSocketNotifier> notifier_;
};

}  // namespace q905
