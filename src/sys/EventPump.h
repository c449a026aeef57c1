#pragma once
// The one source of time, waiting and timers below the GUI. Production runs
// on the Qt event loop; tests install a VirtualClock, on which time moves only
// while the code under test waits.

#include "sys/Installed.h"

#include <cstdint>
#include <functional>

namespace q905 {

class EventPump {
 public:
  virtual ~EventPump() = default;

  // Milliseconds since an arbitrary start, wrapping at 2^32 like a tick count.
  virtual uint32_t TickCount() const = 0;
  // The same clock in microseconds, not wrapping: TickCount() is this value
  // divided by 1000, cut to 32 bits. Short pacing (the transfer gap) is
  // measured with it, as a millisecond tick makes a 2 ms wait anything
  // between 1 and 3 ms.
  virtual uint64_t MicroTicks() const = 0;
  // Handles the pending events; when there are none, blocks until one
  // arrives or maxBlockMs have passed, whichever comes first.
  virtual void PumpMessages(uint32_t maxBlockMs) = 0;
  // As PumpMessages, with the bound in microseconds and kept to that precision.
  virtual void PumpMessagesMicro(uint64_t maxBlockUs) = 0;

  virtual bool Terminating() const = 0;
  virtual void SetTerminating(bool terminating) = 0;

  // Timers call back on the pump's thread. Ids are positive and not reused
  // while the pump lives; 0 means no timer could be started (no event loop).
  // A repeating timer's interval is at least 1 ms.
  virtual int StartTimer(uint32_t intervalMs, bool repeating, std::function<void()> callback) = 0;
  virtual void StopTimer(int id) = 0;

  // Runs the function on the next pass of the pump, after what is already queued.
  virtual void Post(std::function<void()> fn) = 0;
};

// The installed pump (Installed<EventPump>). Without an installed one, a Qt
// pump made on first use.
EventPump& Pump();

// Returns once the time has passed on the pump's tick count, or as soon as
// the application is terminating; handles events meanwhile.
void WaitWithMessages(uint32_t ms);

// A repeating timer in the manner of a form's timer component: it has an
// interval, an enabled state and one handler, and does not run with interval 0.
// It runs on the pump that was installed when it was started.
class Timer {
 public:
  explicit Timer(uint32_t intervalMs = 1000, std::function<void()> onTimer = {});
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void SetOnTimer(std::function<void()> onTimer);
  uint32_t Interval() const { return interval_; }
  // Changing the interval of a running timer restarts its count.
  void SetInterval(uint32_t intervalMs);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  void Start() { SetEnabled(true); }
  void Stop() { SetEnabled(false); }

 private:
  void Arm();
  void Disarm();
  void Fire();

  uint32_t interval_;
  bool enabled_ = false;
  std::function<void()> onTimer_;
  EventPump* pump_ = nullptr;
  int id_ = 0;
};

// When the timer runs, or with force: stop it and start it again, so its
// interval counts anew.
void RestartTimer(Timer& timer, bool force);

}  // namespace q905
