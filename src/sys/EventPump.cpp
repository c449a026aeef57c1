/*
 * Waiting and repeating timers on top of the installed pump: a wait pumps events until its time is
 * up, and a timer holds a pump id only while it is enabled with a nonzero interval.
 */
#include "sys/EventPump.h"

#include <memory>

namespace q905 {

void WaitWithMessages(uint32_t ms) {
  EventPump& pump = Pump();
  const uint32_t start = pump.TickCount();
  while (!pump.Terminating()) {
    // Started at 4294967290, a tick of 10 gives 16.
    const uint32_t elapsed = pump.TickCount() - start;  // wraps correctly
    if (elapsed >= ms) break;
    pump.PumpMessages(ms - elapsed);
  }
}

Timer::Timer(uint32_t intervalMs, std::function<void()> onTimer)
    : interval_(intervalMs), onTimer_(std::move(onTimer)) {}

Timer::~Timer() { Disarm(); }

void Timer::SetOnTimer(std::function<void()> onTimer) { onTimer_ = std::move(onTimer); }

void Timer::SetInterval(uint32_t intervalMs) {
  if (interval_ == intervalMs) return;
  interval_ = intervalMs;
  if (enabled_) {
    Disarm();
    Arm();
  }
}

void Timer::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled_)
    Arm();
  else
    Disarm();
}

void Timer::Arm() {
  // An enabled timer with interval 0 stays unarmed until SetInterval gives it another.
  if (interval_ == 0 || id_ != 0) return;
  pump_ = &Pump();
  id_ = pump_->StartTimer(interval_, true, [this] { Fire(); });
}

void Timer::Disarm() {
  if (id_ != 0 && pump_) pump_->StopTimer(id_);
  id_ = 0;
  pump_ = nullptr;
}

void Timer::Fire() {
  // The handler may stop, restart or reconfigure the timer.
  if (onTimer_) {
    // The copy keeps the running function alive when it calls SetOnTimer.
    auto handler = onTimer_;
    handler();
  }
}

void RestartTimer(Timer& timer, bool force) {
  if (!timer.Enabled() && !force) return;
  // Start alone would do nothing on an enabled timer.
  timer.Stop();
  timer.Start();
}

}  // namespace q905
