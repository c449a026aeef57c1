#pragma once
// A deterministic event pump for tests: time stands still until the code
// under test waits (PumpMessages) or the test advances it, so waits of
// seconds run at once and timers fire in a fixed order.

#include "sys/EventPump.h"

#include <deque>
#include <map>
#include <optional>

namespace q905 {

class VirtualClock : public EventPump {
 public:
  explicit VirtualClock(uint32_t startTick = 1000) : now_(uint64_t{startTick} * 1000) {}

  uint32_t TickCount() const override { return static_cast<uint32_t>(now_ / 1000); }
  uint64_t MicroTicks() const override { return now_; }
  // Runs what is queued and due; with nothing to do, moves time to the next
  // timer or to the bound, whichever comes first, and fires what is due then.
  void PumpMessages(uint32_t maxBlockMs) override { PumpMessagesMicro(uint64_t{maxBlockMs} * 1000); }
  void PumpMessagesMicro(uint64_t maxBlockUs) override;
  bool Terminating() const override { return terminating_; }
  void SetTerminating(bool terminating) override { terminating_ = terminating; }
  int StartTimer(uint32_t intervalMs, bool repeating, std::function<void()> callback) override;
  void StopTimer(int id) override;
  void Post(std::function<void()> fn) override;

  // Test controls: move time forward, firing timers and posted work in order.
  void Advance(uint32_t ms);
  // Time passes and nothing runs, as during a blocking system call: a
  // device that takes a while over a transfer.
  void Spend(uint64_t us) { now_ += us; }
  // Runs posted work and due timers without moving time.
  void RunPending();
  // Milliseconds of virtual time since construction, without wrapping.
  uint64_t Elapsed() const { return (now_ - start_) / 1000; }
  int ActiveTimers() const { return static_cast<int>(timers_.size()); }

 private:
  // Times are in microseconds.
  struct TimerEntry {
    uint64_t due;
    uint64_t interval;
    bool repeating;
    std::function<void()> callback;
  };
  bool RunPosted();
  // Fires the earliest timer due at or before the time; false when none is.
  bool FireOneDue(uint64_t upTo);
  std::optional<uint64_t> NextDue() const;

  uint64_t now_;
  uint64_t start_ = now_;
  bool terminating_ = false;
  int nextId_ = 1;
  std::map<int, TimerEntry> timers_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace q905
