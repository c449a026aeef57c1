#include "sys/VirtualClock.h"

#include <algorithm>

namespace q905 {

int VirtualClock::StartTimer(uint32_t intervalMs, bool repeating, std::function<void()> callback) {
  const int id = nextId_++;
  if (repeating) intervalMs = std::max(intervalMs, 1u);
  const uint64_t interval = uint64_t{intervalMs} * 1000;
  timers_.emplace(id, TimerEntry{now_ + interval, interval, repeating, std::move(callback)});
  return id;
}

void VirtualClock::StopTimer(int id) { timers_.erase(id); }

void VirtualClock::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

bool VirtualClock::RunPosted() {
  // Only what was queued before this pass runs now; work posted by it waits
  // for the next pass, as on a real event queue.
  size_t count = posted_.size();
  if (count == 0) return false;
  while (count-- > 0 && !posted_.empty()) {
    auto fn = std::move(posted_.front());
    posted_.pop_front();
    if (fn) fn();
  }
  return true;
}

std::optional<uint64_t> VirtualClock::NextDue() const {
  std::optional<uint64_t> due;
  for (const auto& [id, timer] : timers_)
    if (!due || timer.due < *due) due = timer.due;
  return due;
}

bool VirtualClock::FireOneDue(uint64_t upTo) {
  // Earliest due first; among equal times the timer started first.
  auto best = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it)
    if (it->second.due <= upTo && (best == timers_.end() || it->second.due < best->second.due)) best = it;
  if (best == timers_.end()) return false;

  std::function<void()> callback = best->second.callback;
  if (best->second.repeating)
    best->second.due += best->second.interval;
  else
    timers_.erase(best);
  if (callback) callback();
  return true;
}

void VirtualClock::PumpMessagesMicro(uint64_t maxBlockUs) {
  bool worked = RunPosted();
  while (FireOneDue(now_)) worked = true;
  if (worked) return;

  // Nothing to do: "block" by letting time pass up to the next timer or the bound.
  const uint64_t bound = now_ + maxBlockUs;
  const std::optional<uint64_t> due = NextDue();
  now_ = due && *due < bound ? *due : bound;
  while (FireOneDue(now_)) {
  }
}

void VirtualClock::RunPending() {
  while (RunPosted() || FireOneDue(now_)) {
  }
}

void VirtualClock::Advance(uint32_t ms) {
  const uint64_t target = now_ + uint64_t{ms} * 1000;
  RunPending();
  for (;;) {
    const std::optional<uint64_t> due = NextDue();
    if (!due || *due > target) break;
    now_ = std::max(now_, *due);
    RunPending();
  }
  now_ = target;
  RunPending();
}

}  // namespace q905
