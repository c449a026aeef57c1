#pragma once
// The production event pump: waits block in the Qt event loop until an
// event arrives or the wait's bound passes, so a long wait costs no CPU.

#include "sys/EventPump.h"
#include "sys/WakeUpTimer.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace q905 {

class QtEventPump : public EventPump {
 public:
  QtEventPump();
  ~QtEventPump() override;

  uint32_t TickCount() const override;
  uint64_t MicroTicks() const override;
  void PumpMessages(uint32_t maxBlockMs) override { PumpMessagesMicro(uint64_t{maxBlockMs} * 1000); }
  void PumpMessagesMicro(uint64_t maxBlockUs) override;
  bool Terminating() const override { return terminating_; }
  void SetTerminating(bool terminating) override { terminating_ = terminating; }
  int StartTimer(uint32_t intervalMs, bool repeating, std::function<void()> callback) override;
  void StopTimer(int id) override;
  void Post(std::function<void()> fn) override;

 private:
  struct TimerEntry {
    int qtId = 0;
    bool repeating = false;
    // Shared with a call in progress, which a stop from inside it must not end.
    std::shared_ptr<const std::function<void()>> callback;
  };
  // Receives the Qt timers' events and posted calls, so they die with the pump.
  class Context;

  void Fire(int qtId);
  void Retire(int id);
  // Blocks in a QTimer-bounded pass; for when the wake-up timer is not available.
  void PumpWithQtTimer(uint64_t maxBlockUs);

  bool terminating_ = false;
  int nextId_ = 1;
  // Timers are Qt's object timers on the context, not QTimer objects: a
  // timer started again (the LED timer, around every frame) then costs no
  // object and no connection.
  std::map<int, TimerEntry> timers_;
  std::map<int, int> byQtId_;
  WakeUpTimer wakeUp_;
  // The deadline of the innermost blocking pass; 0 outside any.
  uint64_t wakeUpDeadline_ = 0;
  std::unique_ptr<Context> context_;
};

}  // namespace q905
